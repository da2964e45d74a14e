#pragma once

#include "data/Identidade.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

struct LeituraDgr;
struct sqlite3;

// The rows of a folder as the board last read them, kept in the user's cache
// directory, so that a board opening a folder it has seen shows its rows at
// once and then reads only the files whose identity changed. One SQLite file
// per folder (and way of reading it, with or without subfolders): a write
// cut off by a crash or a kill is rolled back when the file is next opened.
//
// A row is only as good as the file it came from: each is taken back only
// for a file of exactly its identity (device, inode, size and both times in
// nanoseconds; on an SMB share, the size and times the server lists, see
// LeituraPorSmb::mesmaVersao), and each carries a check of its folder, name, identity and
// content, so a damaged cache or one of another folder gives no row at all.
// Whoever puts a row keeps out those whose identity may hide a rewrite
// (podeEsconderRegravacao). A cache that cannot be opened or written leaves
// the board as it was without one: only slower.
class FolderCache {
public:
    struct Row {
        QByteArray name; // under the folder, native bytes
        Identidade identity;
        QByteArray content; // pack()'s form of what the file held
    };

    FolderCache(const QByteArray& folder, bool recursive, const QString& directory = directoryOf());
    ~FolderCache();
    FolderCache(const FolderCache&) = delete;
    FolderCache& operator=(const FolderCache&) = delete;

    // Where the caches are kept: the board's folder in the user's cache
    // directory (XDG_CACHE_HOME).
    static QString directoryOf();
    // The file that holds this folder's rows.
    static QString fileOf(const QByteArray& folder, bool recursive, const QString& directory);

    bool isOpen() const { return m_db != nullptr; }

    // Every row kept whose check holds.
    QList<Row> rows();
    // Puts rows read (replacing those of the same names) and takes names
    // out, all in one transaction.
    void update(const QList<Row>& put, const QList<QByteArray>& removed);

    // What of a file's reading the cache keeps: its state, and for a record
    // its 25 texts; nothing for a file that could not be read, which is
    // never kept.
    static std::optional<QByteArray> pack(const LeituraDgr& leitura);
    // The reading back, with the identity it was kept under; nullopt for a
    // content that is not pack()'s.
    static std::optional<LeituraDgr> unpack(const QByteArray& content, const Identidade& identity);

private:
    bool open();
    void close();
    void startAfresh();
    bool exec(const char* sql);
    QByteArray checksum(const QByteArray& name, const Identidade& identity,
                        const QByteArray& content) const;

    QByteArray m_folder;
    bool m_recursive;
    QString m_file;
    sqlite3* m_db = nullptr;
};
