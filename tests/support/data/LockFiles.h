#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The lock that says who has a job open, written by hand as another
// counter's program writes it, with the values that tell its owner apart.
namespace LockFiles {

struct Owner {
    QByteArray machine;
    QByteArray boot;
    qint64 pid = 0;
    QByteArray start; // when the process started, in clock ticks after the boot
};

// A process of another machine, which only the lock's age can tell about.
Owner otherMachine();
// A process of this machine, as it is now (or was, once it is gone).
Owner thisMachine(qint64 pid);

// The lock of Joana Prado (login "joana") at the machine "balcao-2", who
// opened the job on 4 January 2027 at 09:30 UTC.
QByteArray lockText(const Owner& owner);
constexpr char kUser[] = "joana";
constexpr char kName[] = "Joana Prado";
constexpr char kHost[] = "balcao-2";

// The lock's place beside a job.
QString lockOf(const QString& job);

// The names of a folder but the locks of open jobs, for the tests of what a
// command wrote: a window holds such a lock while it has the job open, and
// writes or removes it on a thread of its own, a moment after the command.
QStringList withoutLocks(QStringList names);
QList<QByteArray> withoutLocks(QList<QByteArray> names);

} // namespace LockFiles
