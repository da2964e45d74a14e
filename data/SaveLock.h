#pragma once

#include <QByteArray>

// One save of a job at a time, among all the counters that save on one
// folder: the hidden folder `.NAME.tipolux-gravando` beside the job, made
// by one mkdir, which the server itself decides through every client of a
// share (one mkdir wins, the others find it there), and removed as soon as
// the save is over, a few milliseconds later. A folder, not a file created
// with O_EXCL: smbnetfs creates a file that is already there without a word,
// so two counters would both hold the lock.
//
// It tells who holds it by the one name inside it: machine, process, when
// that process started, and a mark of its own. A lock whose save is gone is no lock and is
// broken: on this machine, once no process with that number and start is
// alive; from another machine, once it has stayed the same for kStaleAfterMs
// while this save waited (its clock is not this machine's, so its age is
// measured here, not read from it). A live save of this machine is waited
// for up to kGiveUpAfterMs, then the save fails, losing nothing.
//
// A folder where the lock cannot be made (one this user may not write, a
// full disk, a share that refuses the name) saves without it, as before.
class SaveLock {
public:
    static constexpr int kStaleAfterMs = 3000;
    static constexpr int kGiveUpAfterMs = 10000;

    // `job` is the job's path in the system's bytes.
    explicit SaveLock(const QByteArray& job);
    // Removes the lock it holds, unless told to leave it.
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    // Waits for the lock and takes it: 0 once held or where no lock can be
    // made; EBUSY when a live save of this machine held it the whole wait.
    int take();
    // Whether the lock taken replaced one whose save died: that save's
    // hidden copy may still lie beside the job.
    bool brokeAStaleOne() const { return m_brokeStale; }
    // Keeps the lock when this save ends, so that the next save of the
    // job, here or at another counter, finds it stale and cleans up after
    // this one (a hidden copy this save could not remove).
    void leaveForTheNextSave() { m_leave = true; }

    // The lock's path for a job's path.
    static QByteArray pathFor(const QByteArray& job);

private:
    bool tryCreate();
    // Whether the lock of `holder` belongs to a save that is gone, having
    // seen it unchanged for `unchangedMs`.
    bool isStale(const QByteArray& holder, qint64 unchangedMs) const;
    void breakStale(const QByteArray& seen);
    // Removes the lock and the holder's name in it; false when it stays.
    bool remove(const QByteArray& holder) const;

    QByteArray m_path;
    QByteArray m_holder; // the name inside the lock this save made
    bool m_held = false;
    bool m_leave = false;
    bool m_brokeStale = false;
};
