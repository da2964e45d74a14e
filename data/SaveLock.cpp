#include "data/SaveLock.h"

#include "platform/files/FileDescriptor.h"

#include <QDateTime>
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
#include <unistd.h>

namespace {

constexpr char kMark[] = ".tipolux-gravando";
constexpr qsizetype kNameMax = 255;
constexpr qsizetype kMostRead = 512;
// First line of every lock: what wrote it and how the rest reads.
constexpr char kFirstLine[] = "tipolux-gravando 1";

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

QByteArray contentOfOurs()
{
    // Looked up at each lock, never kept: a process forked since has its own.
    const pid_t self = ::getpid();
    const QByteArray start = startOf(self);
    return QByteArray(kFirstLine) + '\n' + thisMachine() + '\n' + QByteArray::number(self) + '\n' +
           start + '\n' + QByteArray::number(QRandomGenerator::global()->generate64(), 16) + '\n' +
           QByteArray::number(QDateTime::currentSecsSinceEpoch()) + '\n';
}

// What a lock holds now; std::nullopt when it is gone (released meanwhile).
std::optional<QByteArray> contentOf(const QByteArray& path)
{
    const FileDescriptor file(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.fd() < 0)
        return errno == ENOENT ? std::nullopt : std::optional<QByteArray>(QByteArray());
    char buffer[kMostRead];
    qsizetype done = 0;
    while (done < kMostRead) {
        const ssize_t n = ::read(file.fd(), buffer + done, std::size_t(kMostRead - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    return QByteArray(buffer, done);
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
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
        ::unlink(m_path.constData());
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
    const FileDescriptor file(
        ::open(m_path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (file.fd() < 0)
        return false;
    m_held = true;
    {
        const QMutexLocker locker(&heldHereMutex);
        heldHere().insert(m_path);
    }
    // Who holds it is for the stale check of another save; a lock whose
    // content did not reach the disk still keeps the others out, and is
    // broken as any lock of another machine once its save is gone.
    [[maybe_unused]] const bool written = writeAll(file.fd(), contentOfOurs());
    return true;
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
        const std::optional<QByteArray> now = contentOf(m_path);
        if (!now)
            continue; // released between the create and the read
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

bool SaveLock::isStale(const QByteArray& content, qint64 unchangedMs) const
{
    const QList<QByteArray> lines = content.split('\n');
    const bool readable = lines.size() >= 4 && lines[0] == kFirstLine;
    if (!readable || lines[1] != thisMachine())
        return unchangedMs >= kStaleAfterMs;
    bool number = false;
    const pid_t pid = pid_t(lines[2].toInt(&number));
    if (!number || pid <= 0)
        return unchangedMs >= kStaleAfterMs;
    if (pid == ::getpid()) {
        const QMutexLocker locker(&heldHereMutex);
        return !heldHere().contains(m_path);
    }
    const QByteArray start = startOf(pid);
    return start.isEmpty() || start != lines[3];
}

void SaveLock::breakStale(const QByteArray& seen)
{
    // Only the lock that was judged: one another save has just taken in its
    // place is left alone. Between this look and the removal lies one call.
    if (contentOf(m_path) != seen)
        return;
    if (::unlink(m_path.constData()) == 0)
        m_brokeStale = true;
}
