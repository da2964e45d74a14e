#include "tools/quadro/FolderCache.h"

#include "data/LeituraDgr.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <sqlite3.h>

#include <cstring>

namespace {

// The layout of the rows' content; a cache of another layout is emptied.
constexpr int kFormat = 1;

// A board of another process may be writing the same folder's cache.
constexpr int kBusyMs = 2000;

class Statement {
public:
    Statement(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
            m_statement = nullptr;
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return m_statement != nullptr; }
    sqlite3_stmt* get() const { return m_statement; }
    void bind(int column, const QByteArray& bytes) const
    {
        sqlite3_bind_blob(m_statement, column, bytes.constData(), int(bytes.size()),
                          SQLITE_TRANSIENT);
    }
    void bind(int column, qint64 value) const { sqlite3_bind_int64(m_statement, column, value); }
    QByteArray blob(int column) const
    {
        const void* bytes = sqlite3_column_blob(m_statement, column);
        return QByteArray(static_cast<const char*>(bytes),
                          sqlite3_column_bytes(m_statement, column));
    }
    qint64 integer(int column) const { return sqlite3_column_int64(m_statement, column); }
    int step() const { return sqlite3_step(m_statement); }
    void reset() const
    {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }

private:
    sqlite3_stmt* m_statement = nullptr;
};

void appendNumber(QByteArray& to, qint64 value)
{
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    to.append(bytes, sizeof value);
}

} // namespace

FolderCache::FolderCache(const QByteArray& folder, bool recursive, const QString& directory)
    : m_folder(folder), m_recursive(recursive)
{
    if (directory.isEmpty() || !QDir().mkpath(directory))
        return;
    m_file = fileOf(folder, recursive, directory);
    if (!open())
        startAfresh();
}

void FolderCache::startAfresh()
{
    // A file that is no cache, or a damaged one: begun anew.
    close();
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(m_file + QLatin1String(suffix));
    if (!open())
        close();
}

FolderCache::~FolderCache()
{
    close();
}

QString FolderCache::directoryOf()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty())
        return {};
    return base + QStringLiteral("/tipolux/quadro");
}

QString FolderCache::fileOf(const QByteArray& folder, bool recursive, const QString& directory)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(folder);
    hash.addData(recursive ? QByteArrayView("\0r", 2) : QByteArrayView("\0-", 2));
    return directory + u'/' + QString::fromLatin1(hash.result().toHex()) +
           QStringLiteral(".sqlite");
}

bool FolderCache::exec(const char* sql)
{
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool FolderCache::open()
{
    if (sqlite3_open_v2(QFile::encodeName(m_file).constData(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(m_db, kBusyMs);
    // The log beside the file makes a write that is cut off vanish at the
    // next open; whether the last writes reach the disk before a power cut
    // matters less than the board's speed: a lost write only reads a file
    // again.
    if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=NORMAL") ||
        !exec("CREATE TABLE IF NOT EXISTS folder(path BLOB NOT NULL, recursive INTEGER NOT "
              "NULL, format INTEGER NOT NULL)") ||
        !exec("CREATE TABLE IF NOT EXISTS rows(name BLOB PRIMARY KEY, device INTEGER NOT NULL, "
              "inode INTEGER NOT NULL, size INTEGER NOT NULL, mtime INTEGER NOT NULL, ctime "
              "INTEGER NOT NULL, content BLOB NOT NULL, checksum BLOB NOT NULL) WITHOUT ROWID"))
        return false;
    bool same = false;
    {
        const Statement whose(m_db, "SELECT path, recursive, format FROM folder");
        if (!whose.ok())
            return false;
        const int result = whose.step();
        if (result == SQLITE_ROW)
            same = whose.blob(0) == m_folder && whose.integer(1) == int(m_recursive) &&
                   whose.integer(2) == kFormat;
        else if (result != SQLITE_DONE)
            return false;
    }
    if (same)
        return true;
    // Another folder's rows (two names of one hash), or another layout.
    if (!exec("BEGIN IMMEDIATE") || !exec("DELETE FROM rows") || !exec("DELETE FROM folder"))
        return false;
    const Statement mine(m_db, "INSERT INTO folder(path, recursive, format) VALUES(?, ?, ?)");
    if (!mine.ok())
        return false;
    mine.bind(1, m_folder);
    mine.bind(2, qint64(m_recursive));
    mine.bind(3, qint64(kFormat));
    return mine.step() == SQLITE_DONE && exec("COMMIT");
}

void FolderCache::close()
{
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

QByteArray FolderCache::checksum(const QByteArray& name, const Identidade& identity,
                                 const QByteArray& content) const
{
    QByteArray fixed;
    fixed.reserve(6 * 8 + 1);
    appendNumber(fixed, qint64(identity.dispositivo));
    appendNumber(fixed, qint64(identity.inode));
    appendNumber(fixed, identity.tamanho);
    appendNumber(fixed, identity.modificacaoNs);
    appendNumber(fixed, identity.mudancaNs);
    appendNumber(fixed, name.size());
    fixed.append(m_recursive ? 'r' : '-');
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(m_folder);
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(fixed);
    hash.addData(name);
    hash.addData(content);
    return hash.result();
}

QList<FolderCache::Row> FolderCache::rows()
{
    QList<Row> rows;
    if (!m_db)
        return rows;
    const Statement all(
        m_db, "SELECT name, device, inode, size, mtime, ctime, content, checksum FROM rows");
    if (!all.ok())
        return rows;
    int result;
    while ((result = all.step()) == SQLITE_ROW) {
        Row row{all.blob(0),
                Identidade{quint64(all.integer(1)), quint64(all.integer(2)), all.integer(3),
                           all.integer(4), all.integer(5)},
                all.blob(6)};
        if (all.blob(7) == checksum(row.name, row.identity, row.content))
            rows.append(std::move(row));
    }
    // A file damaged under the rows: none of them is taken, and the cache
    // begins anew.
    if (result != SQLITE_DONE) {
        rows.clear();
        if (result == SQLITE_CORRUPT || result == SQLITE_NOTADB)
            startAfresh();
    }
    return rows;
}

void FolderCache::update(const QList<Row>& put, const QList<QByteArray>& removed)
{
    if (!m_db || (put.isEmpty() && removed.isEmpty()) || !exec("BEGIN IMMEDIATE"))
        return;
    bool ok = true;
    {
        const Statement insert(m_db, "INSERT OR REPLACE INTO rows(name, device, inode, size, "
                                     "mtime, ctime, content, checksum) VALUES(?, ?, ?, ?, ?, ?, "
                                     "?, ?)");
        const Statement remove(m_db, "DELETE FROM rows WHERE name = ?");
        ok = insert.ok() && remove.ok();
        for (qsizetype i = 0; ok && i < removed.size(); ++i) {
            remove.bind(1, removed[i]);
            ok = remove.step() == SQLITE_DONE;
            remove.reset();
        }
        for (qsizetype i = 0; ok && i < put.size(); ++i) {
            const Row& row = put[i];
            insert.bind(1, row.name);
            insert.bind(2, qint64(row.identity.dispositivo));
            insert.bind(3, qint64(row.identity.inode));
            insert.bind(4, row.identity.tamanho);
            insert.bind(5, row.identity.modificacaoNs);
            insert.bind(6, row.identity.mudancaNs);
            insert.bind(7, row.content);
            insert.bind(8, checksum(row.name, row.identity, row.content));
            ok = insert.step() == SQLITE_DONE;
            insert.reset();
        }
    }
    // A write that failed halfway (a full disk) leaves the rows as they were.
    if (!ok || !exec("COMMIT"))
        exec("ROLLBACK");
}

std::optional<QByteArray> FolderCache::pack(const LeituraDgr& leitura)
{
    QByteArray content;
    switch (leitura.estado) {
    case EstadoDoArquivo::Ilegivel:
        return std::nullopt;
    case EstadoDoArquivo::Vazio:
        content.append('v');
        break;
    case EstadoDoArquivo::Danificado:
        content.append('d');
        appendNumber(content, leitura.tamanho);
        break;
    case EstadoDoArquivo::Registro: {
        // Each slot's length byte as it stands, and the characters it
        // covers: nothing past them is ever read.
        content.append('r');
        appendNumber(content, leitura.tamanho);
        const auto* bytes = reinterpret_cast<const char*>(&leitura.registro);
        for (const DescricaoSlot& slot : kSlots) {
            const auto length = static_cast<unsigned char>(bytes[slot.deslocamento]);
            content.append(bytes + slot.deslocamento, 1 + std::min<int>(length, slot.largura));
        }
        break;
    }
    }
    return content;
}

std::optional<LeituraDgr> FolderCache::unpack(const QByteArray& content, const Identidade& identity)
{
    LeituraDgr leitura;
    std::memset(&leitura.registro, 0, sizeof leitura.registro);
    leitura.identidade = identity;
    if (content == "v") {
        leitura.estado = EstadoDoArquivo::Vazio;
        return leitura;
    }
    if (content.size() < 1 + 8)
        return std::nullopt;
    std::memcpy(&leitura.tamanho, content.constData() + 1, sizeof leitura.tamanho);
    qsizetype at = 1 + 8;
    if (content[0] == 'd') {
        // The words come from the reader, not from the cache, so that a
        // cache written by an older version says what a reading says now.
        leitura.estado = EstadoDoArquivo::Danificado;
        leitura.motivo = motivoDeDanificado(leitura.tamanho);
        return leitura;
    }
    if (content[0] != 'r')
        return std::nullopt;
    leitura.estado = EstadoDoArquivo::Registro;
    auto* bytes = reinterpret_cast<char*>(&leitura.registro);
    for (const DescricaoSlot& slot : kSlots) {
        if (at >= content.size())
            return std::nullopt;
        const auto length = static_cast<unsigned char>(content[at]);
        const int chars = std::min<int>(length, slot.largura);
        if (at + 1 + chars > content.size())
            return std::nullopt;
        std::memcpy(bytes + slot.deslocamento, content.constData() + at, size_t(chars) + 1);
        at += 1 + chars;
    }
    if (at != content.size())
        return std::nullopt;
    return leitura;
}
