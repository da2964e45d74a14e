#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

// Who has a job open. While a window has a job open, a small hidden file
// beside it, ".NAME.tipolux-em-uso" (NAME the job's file name as on disk),
// names the user, the machine, the program, the process and since when, so
// that another counter opening the same job can be told before it starts
// typing. It is a courtesy, never a refusal: a folder where it cannot be
// written gets none, a file that cannot be read as one is none, and nothing
// here ever stops a job from opening or a save from writing.
//
// A lock whose owner is gone is no lock: on this machine, when its process no
// longer runs (or the machine has started again since); from another machine,
// when its owner has not refreshed it for kStaleAfter. The owner refreshes it
// every kRefreshEvery from a thread of its own, so a kill -9, a crash or a
// power cut leaves a lock that stops counting by itself.
//
// Qt's QLockFile has the same two rules and its exclusive create works
// through gvfs, smbnetfs and sshfs alike, but it has no room for the user or
// the time the job was opened, keeps the file open for as long as it is held
// (hours, through a share that may reconnect meanwhile), and is never
// refreshed, so a lock from another machine would count as stale after its
// stale time however alive its owner is. This file is written the same way
// (an exclusive create), read without ever following a link or waiting on a
// pipe, and closed between refreshes.
struct QuemAbriu {
    QString usuario;  // the login name
    QString nome;     // the user's full name, empty where the system has none
    QString maquina;  // the machine's host name
    QString programa; // the program's name
    qint64 processo = 0;
    QDateTime desde; // when the job was opened, in UTC
};

// The lock file of a job (a path), beside it.
QString arquivoEmUso(const QString& job);

// Who else has the job open now: another live window, here or at another
// counter. Nothing when no lock is there, when it cannot be read or is not
// one, when its owner is gone, and when it is this process's own. Reads one
// small file beside the job and touches nothing; no widget, so it can run on
// any thread.
std::optional<QuemAbriu> outroComAberto(const QString& job);
// The same, for a window: a share that does not answer within `wait` is
// taken to hold no lock, and its answer is left to come in on its own.
std::optional<QuemAbriu> outroComAberto(const QString& job, std::chrono::milliseconds wait);

// This process's lock on the one job its window has open. Every file
// operation runs on a thread of its own, so a share that stops answering
// never holds up the caller: taking, refreshing and removing the lock happen
// there, in the order asked.
class EmUso {
public:
    static constexpr std::chrono::seconds kRefreshEvery{60};
    static constexpr std::chrono::seconds kStaleAfter{5 * 60};
    // How long the destructor waits for the last removal before it lets the
    // thread finish on its own (a share that hangs).
    static constexpr std::chrono::seconds kRemovalWait{2};

    explicit EmUso(std::chrono::milliseconds refreshEvery = kRefreshEvery);
    // Removes this window's lock, waiting at most kRemovalWait.
    ~EmUso();
    EmUso(const EmUso&) = delete;
    EmUso& operator=(const EmUso&) = delete;

    // The window now has `job` open (an empty path: none). The lock of the
    // job it had before is removed; the new one is written unless another
    // live counter's lock is there. Taking the same job again keeps its lock
    // as it is. Returns at once.
    void tomar(const QString& job);
    // The window has no job open any more.
    void largar() { tomar(QString()); }

    // Waits until every step asked so far is done (tests).
    void esperar() const;

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
};
