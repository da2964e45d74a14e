#pragma once

#include "tools/quadro/FolderCache.h"
#include "tools/quadro/FolderInotify.h"
#include "tools/quadro/LeituraDoQuadro.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

class QSocketNotifier;
class QTimer;
class SmbFolderNotices;

// The part of following a folder that touches the file system, on a thread of
// its own (see FolderWatcher). It keeps the identity of every file it knows
// and reports what changed: files read again and names gone.
//
// On a local disk each folder has one inotify watch; the events name the
// files, and only those files are asked for their identity and, when it
// changed, read. A file is looked at once it has been quiet for a moment, or
// at the latest after a short wait while it keeps changing, so one busy file
// never holds back the others. A lost event queue or a subfolder that comes or
// goes makes a look at the whole folder.
//
// Where inotify cannot see everything (a network or FUSE file system reports
// only what this machine did) or cannot be had (the system's limits are
// reached), the whole folder is looked at every two seconds instead, one stat
// a file. A folder removed or renamed, or one that cannot be read (a server
// gone), is reported and looked for again until it is back.
//
// Where the file system keeps times in whole seconds (sshfs, gvfs, a FAT
// disk), a file read within the second it was written is read once more a
// little later: a rewrite of the same length within that second changes
// nothing that a stat shows.
//
// On an SMB share (through gvfs, smbnetfs or cifs) the server's own change
// notices name what changed, and only those names are read, through the
// mount. The looks go on until a notice has come and a look begun after the
// notices were asked for has ended; a connection that drops brings them back.
// Where no login to the server can be had, the looks go on and the status
// line says why changes show more slowly.
class FolderFollower : public QObject {
    Q_OBJECT

public:
    // A file as it was last read, and the last whole look that saw it.
    struct Known {
        Identidade identity;
        quint32 look = 0;
        // Where the file system keeps times in whole seconds (sshfs, a FAT
        // disk), a rewrite of the same length within the second of the
        // version read keeps its identity: the follower's clock when that
        // version was read, until a read made long enough after it shows
        // what the file then held. 0: nothing can hide.
        qint64 unsureSince = 0;
    };
    // `known`: the files already on the board, by their names under the
    // folder. `watch`: the watch that the board's reading of the folder set
    // up before it listed anything; the identities in `known` are then no
    // older than it, and the follower takes in what its queue holds instead
    // of looking at the whole folder first. Without one it looks.
    FolderFollower(const QByteArray& folder, bool recursive, QHash<QByteArray, Known> known,
                   std::shared_ptr<std::atomic_bool> stop,
                   std::unique_ptr<FolderInotify> watch = {});
    ~FolderFollower() override;

    // Keeps what it reads in the board's cache in this directory, which
    // then holds the folder's rows as they are for the next opening.
    void keepIn(const QString& cacheDirectory) { m_cacheDirectory = cacheDirectory; }
    // Called on the follower's thread once it has been moved there.
    void start();

    // Whether the folder's file system is one whose changes from elsewhere
    // inotify does not see.
    static bool seenOnlyByLooking(const QByteArray& folder);

signals:
    // Files read again (new ones included) and names under the folder gone.
    void changes(const QList<Trabalho>& read, const QList<QByteArray>& gone);
    // What the status line should say about the following; empty when all
    // is well.
    void situation(const QString& text);
    // After each look at the whole folder, whatever it found, and once what
    // changed while the board's rows were read is taken in.
    void lookedAtAll();

private:
    struct Pending {
        qint64 first = 0;
        qint64 last = 0;
        // Named by the server's notice: read whatever its identity says, as
        // a rewrite of the same length in the same second keeps it.
        bool noticed = false;
    };

    void setUpWatch();
    void listen();
    bool noWatch() const;
    void takeEvents();
    // `all`: every file pending, however recent its change.
    void lookAtPending(bool all = false);
    void lookAtAll();
    void checkReturn();
    void folderGone();
    void followNotices();
    void takeNotices(const QList<QByteArray>& names);
    bool noticesSuffice() const { return m_noticed && m_caughtUp; }
    // What a look has read and found gone, not yet handed to the board.
    struct Delivery {
        QList<Trabalho> read;
        QList<QByteArray> gone;
        // For the cache: the rows read that stand for their files, and the
        // names read whose rows may not.
        QList<FolderCache::Row> kept;
        QList<QByteArray> dropped;
        QElapsedTimer sinceLast; // not started until the first hand-over
    };
    void readOne(const QByteArray& name, Delivery& delivery, bool confirming = false);
    bool confirmationDue(const Known& known) const;
    // One look's file: marked seen, and read again unless `sameVersion` says
    // it is the version known.
    void lookedAt(const QByteArray& name, Delivery& delivery,
                  const std::function<bool(const Identidade& known)>& sameVersion);
    // A look at a folder followed by the server's notices, from the one
    // listing the server gives over SMB itself; false where it cannot be
    // had, for the look through the mount to be made instead.
    bool lookOverSmb(Delivery& delivery);
    void deliver(Delivery& delivery);
    void report();
    bool stopped() const { return m_stop->load(); }

    QByteArray m_folder;
    bool m_recursive;
    QHash<QByteArray, Known> m_known;
    quint32 m_look = 0;
    std::shared_ptr<std::atomic_bool> m_stop;
    QString m_cacheDirectory;
    std::unique_ptr<FolderCache> m_cache;

    std::unique_ptr<FolderInotify> m_watch;
    QSocketNotifier* m_events = nullptr;

    QHash<QByteArray, Pending> m_pending;
    QElapsedTimer m_clock;
    QTimer* m_pendingTimer;
    QTimer* m_lookTimer;
    QTimer* m_returnTimer;

    bool m_byLooking = false; // the whole folder every two seconds
    bool m_gone = false;      // removed or renamed
    QString m_unreadable;     // why the folder cannot be read, when it cannot

    SmbFolderNotices* m_notices = nullptr;
    bool m_noticed = false;  // a notice came since they were last asked for
    bool m_caughtUp = false; // and a look begun after that has ended
    qint64 m_askedAt = -1;   // the follower's clock then; -1: not asked
    QString m_noLogin;       // the server no login could be had to
    QString m_reported;
};
