#include "data/SaveLock.h"

#include "platform/files/FileDescriptor.h"
#include "platform/files/FolderReader.h"

#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QRandomGenerator>
#include <QSet>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kMark[] = ".tipolux-gravando";
constexpr qsizetype kNameMax = 255;
constexpr int kLookAtHolderAfterMs = 200;
constexpr int kRemoveAttempts = 5;

// The locks this process holds now: a lock of this process that is not
// among them was left by one of its own saves, which is over.
QMutex heldHereMutex;
QSet<QByteArray>& heldHere()
{
    static QSet<QByteArray> held;
    return held;
}

QByteArray thisMachine()
{
    static const QByteArray name = QSysInfo::machineHostName().toUtf8();
    return name;
}

// When a process started, in the system's ticks since boot: with its number,
// it tells a live holder from a later process that took the same number.
QByteArray startOf(pid_t pid)
{
    const QByteArray path = "/proc/" + QByteArray::number(pid) + "/stat";
    const FileDescriptor file(::open(path.constData(), O_RDONLY | O_CLOEXEC));
    if (file.fd() < 0)
        return {};
    char buffer[1024];
    const ssize_t n = ::read(file.fd(), buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    // The fields after the program's name, which may hold spaces and
    // parentheses itself; the start is the 22nd field of the line.
    const QByteArray line(buffer, n);
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return {};
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    constexpr int kStartField = 22 - 3;
    return fields.size() > kStartField ? fields[kStartField] : QByteArray();
}

// The name inside a lock: machine, process, its start and a mark of this
// lock alone, between spaces (a name every share can hold).
QByteArray holderOfOurs()
{
    // Looked up at each lock, never kept: a process forked since has its own.
    const pid_t self = ::getpid();
    return thisMachine() + ' ' + QByteArray::number(self) + ' ' + startOf(self) + ' ' +
           QByteArray::number(QRandomGenerator::global()->generate64(), 16);
}

// Who holds the lock now: the name inside it (empty when it has none yet,
// or is no folder of ours); std::nullopt when it is gone (released meanwhile).
std::optional<QByteArray> holderOf(const QByteArray& path)
{
    FolderReader reader(path, FolderReader::Hidden::Listed);
    if (!reader.isOpen())
        return reader.error() == ENOENT ? std::nullopt : std::optional<QByteArray>(QByteArray());
    const char* entry = reader.next();
    return entry ? QByteArray(entry) : QByteArray();
}

} // namespace

SaveLock::SaveLock(const QByteArray& job) : m_path(pathFor(job)) {}

SaveLock::~SaveLock()
{
    if (!m_held)
        return;
    {
        const QMutexLocker locker(&heldHereMutex);
        heldHere().remove(m_path);
    }
    if (!m_leave)
        remove(m_holder);
}

QByteArray SaveLock::pathFor(const QByteArray& job)
{
    const qsizetype slash = job.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray() : job.left(slash + 1);
    const QByteArray name = job.mid(slash + 1);
    const qsizetype room = kNameMax - 1 - qsizetype(sizeof kMark - 1);
    return folder + '.' + name.left(room) + kMark;
}

bool SaveLock::tryCreate()
{
    if (::mkdir(m_path.constData(), 0755) != 0)
        return false;
    m_held = true;
    {
        const QMutexLocker locker(&heldHereMutex);
        heldHere().insert(m_path);
    }
    // Who holds it is for the stale check of another save; a lock without
    // it still keeps the others out, and is broken as any lock of another
    // machine once it has stayed so for a while.
    m_holder = holderOfOurs();
    if (::mkdir((m_path + '/' + m_holder).constData(), 0755) != 0)
        m_holder.clear();
    return true;
}

bool SaveLock::remove(const QByteArray& holder) const
{
    // A share refuses for a moment to remove a folder another counter is
    // looking into: tried again a few times before the lock is left for a
    // later save to break.
    for (int attempt = 1;; ++attempt) {
        if (!holder.isEmpty())
            ::rmdir((m_path + '/' + holder).constData());
        if (::rmdir(m_path.constData()) == 0 || errno == ENOENT)
            return true;
        // Something else at the name (a file) goes as a lock would.
        if (errno == ENOTDIR)
            return ::unlink(m_path.constData()) == 0;
        if (attempt == kRemoveAttempts)
            return false;
        ::usleep(useconds_t(attempt) * 10000);
    }
}

int SaveLock::take()
{
    QElapsedTimer waited;
    waited.start();
    QElapsedTimer unchanged;
    std::optional<QByteArray> seen;
    useconds_t pause = 2000;
    for (;;) {
        if (tryCreate())
            return 0;
        // A folder where no lock can be made is saved as before, unguarded;
        // the save itself reports what stops it there.
        if (errno != EEXIST)
            return 0;
        // A save holds the lock for milliseconds: who holds it is looked at
        // only once it has been held longer. Reading the lock opens it on the
        // server, and a share does not remove a folder someone has open: the
        // holder's release would fail while the waiters look.
        if (waited.elapsed() < kLookAtHolderAfterMs) {
            ::usleep(pause);
            pause = std::min<useconds_t>(pause * 2, 50000);
            continue;
        }
        const std::optional<QByteArray> now = holderOf(m_path);
        if (!now)
            continue; // released between the mkdir and the look
        if (now != seen) {
            seen = now;
            unchanged.start();
        }
        if (isStale(*now, unchanged.elapsed())) {
            breakStale(*now);
            continue;
        }
        if (waited.elapsed() > kGiveUpAfterMs)
            return EBUSY;
        ::usleep(pause);
        pause = std::min<useconds_t>(pause * 2, 50000);
    }
}

bool SaveLock::isStale(const QByteArray& holder, qint64 unchangedMs) const
{
    const QList<QByteArray> fields = holder.split(' ');
    if (fields.size() != 4 || fields[0] != thisMachine())
        return unchangedMs >= kStaleAfterMs;
    bool number = false;
    const pid_t pid = pid_t(fields[1].toInt(&number));
    if (!number || pid <= 0)
        return unchangedMs >= kStaleAfterMs;
    if (pid == ::getpid()) {
        const QMutexLocker locker(&heldHereMutex);
        return !heldHere().contains(m_path);
    }
    const QByteArray start = startOf(pid);
    return start.isEmpty() || start != fields[2];
}

void SaveLock::breakStale(const QByteArray& seen)
{
    // Only the lock that was judged: one another save has just taken in its
    // place is left alone. Between this look and the removal lie two calls.
    if (holderOf(m_path) != seen)
        return;
    if (remove(seen))
        m_brokeStale = true;
}
