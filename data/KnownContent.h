#pragma once

#include "data/RegistroCliente.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// What one window last read from each data file or wrote into it, so that a
// save can tell whether it would replace what the window has not shown: a
// file someone else (another counter on the same share, another program)
// has written since, a file the window could not read, or the bytes after a
// record. Bytes are compared, not times: a share's times are coarse, and a
// file written twice within one of its ticks would look untouched. A record
// is all that is compared: the bytes after the 1212th are no part of the
// content, though a save drops them.
class KnownContent {
public:
    // What a file holds now, as a save finds it.
    struct Held {
        bool exists = false;
        // False for a file this user may write but not read.
        bool readable = true;
        QByteArray record; // its first 1212 bytes, fewer for a shorter file
        qint64 length = 0;
        bool operator==(const Held&) const = default;
    };

    // What a save looks for before it writes.
    enum class Check {
        // The job this window opened: everything below.
        SinceRead,
        // A name chosen in the Save dialog: only what the file itself holds
        // (a damaged or unreadable file, bytes after the record).
        HeldNow,
    };

    // What stands in the way of a save; None: nothing the window would lose.
    enum class Obstacle {
        None,
        Changed, // someone wrote the file since this window read or wrote it
        Unseen,  // this window never saw this file: it holds another job
        NotRead, // damaged, short or unreadable, as when this window opened it
        Longer,  // longer than a record: the bytes after it would be lost
    };

    struct SaveOutcome {
        // True once written; else `obstacle` says why not.
        bool saved = false;
        Obstacle obstacle = Obstacle::None;
        // What the file held, for accept() and for the question.
        Held held;
    };

    // What the path holds now: nothing (std::nullopt) when no file is there,
    // else its first 1212 bytes (fewer for a shorter file). Opened for reading
    // only. A file that is there but cannot be read raises EInOutError.
    static std::optional<QByteArray> current(const QString& path);

    // This window has seen the path hold `content` (std::nullopt: nothing).
    void remember(const QString& path, const std::optional<QByteArray>& content);
    void remember(const QString& path, const TRegistroCliente& registro);
    // Reads the record as LerArquivo does and remembers the bytes that one
    // read took from the file, so what is remembered is exactly what the
    // window shows. A damaged file, or one that cannot be opened or read,
    // raises, and is remembered as not read: the window shows nothing of it.
    bool read(const QString& path, TRegistroCliente& registro);

    // What would stand in the way of writing over the path now. Nothing
    // there means nothing to lose. A file this user may write but not read
    // that this window has read or written is saved over as the old program
    // did: no window of a counter with the same rights can have read it
    // either, so nobody's reading would be lost. Any other file that cannot
    // be read (a share that stopped answering, a folder, a pipe) raises
    // EInOutError.
    SaveOutcome obstacleTo(const QString& path, Check check) const;

    // One save of the record, in one step that no other save of these
    // programs can cut into, on this machine or another (data/SaveLock.h):
    // the look at what the file holds, the write and its rename. Saves only
    // where nothing stands in the way. Shows nothing: a question is the
    // caller's, between two saves. A failure raises EInOutError.
    SaveOutcome save(const QString& path, const TRegistroCliente& registro, Check check);
    // The user, asked, chose to write over what `found` says the file held:
    // the next save goes through as long as it still holds exactly that.
    void accept(const QString& path, const SaveOutcome& found);

private:
    struct Seen {
        std::optional<QByteArray> content;
        bool read = true; // false: it was there, and could not be read
    };
    QHash<QString, Seen> m_seen;
    QHash<QString, Held> m_accepted;
};
