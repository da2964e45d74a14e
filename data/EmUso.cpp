#include "data/EmUso.h"

#include "platform/files/FileDescriptor.h"
#include "platform/runtime/NativeNames.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QSysInfo>

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr char kSuffix[] = ".tipolux-em-uso";
// The first line says what the file is; a later format would change it.
constexpr char kHeader[] = "tipolux-em-uso 1";
// A lock is a few hundred bytes; anything much larger is not one.
constexpr qsizetype kMaxSize = 4096;
constexpr int kRemoveAttempts = 10;

// What a lock says, and what tells its owner apart from every other process:
// the machine (its id, or its host name where it has none), the boot and the
// process with the moment it started, so that a process number used again
// after the owner died is not taken for it.
struct Lock {
    QuemAbriu quem;
    QByteArray machine;
    QByteArray boot;
    QByteArray start;
};

QByteArray lockPath(const QByteArray& job)
{
    const qsizetype slash = job.lastIndexOf('/');
    return job.left(slash + 1) + '.' + job.mid(slash + 1) + kSuffix;
}

// One line of the file holds one value: a line break or another control
// character in a user's full name would end it early.
QByteArray oneLine(QByteArray text)
{
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    }
    return text;
}

QByteArray oneLine(const QString& text)
{
    return oneLine(text.toUtf8());
}

// The process's start, in clock ticks after the boot: the 22nd field of
// /proc/PID/stat, counted after the name in brackets, which may hold spaces.
QByteArray processStart(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray line = stat.readAll();
    const qsizetype name = line.lastIndexOf(')');
    if (name < 0)
        return QByteArray();
    const QList<QByteArray> fields = line.mid(name + 2).split(' ');
    return fields.size() > 19 ? fields[19] : QByteArray();
}

Lock thisProcess()
{
    Lock self;
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
        self.quem.usuario = QString::fromLocal8Bit(found->pw_name);
        // The first field of the comment is the person's name.
        self.quem.nome = QString::fromLocal8Bit(found->pw_gecos).section(QLatin1Char(','), 0, 0);
    } else {
        self.quem.usuario = QString::number(::geteuid());
    }
    self.quem.maquina = QSysInfo::machineHostName();
    self.quem.programa = QCoreApplication::applicationName();
    self.quem.processo = QCoreApplication::applicationPid();
    self.machine = QSysInfo::machineUniqueId();
    if (self.machine.isEmpty())
        self.machine = self.quem.maquina.toUtf8();
    self.boot = QSysInfo::bootUniqueId();
    self.start = processStart(self.quem.processo);
    return self;
}

// Never freed: a thread still waiting on a share that hangs may need it
// while the program ends.
const Lock& self()
{
    static const Lock* const process = new Lock(thisProcess());
    return *process;
}

QByteArray contents(const Lock& lock)
{
    QByteArray text = QByteArray(kHeader) + '\n';
    const auto line = [&text](const char* key, const QByteArray& value) {
        text += key;
        text += '=';
        text += value;
        text += '\n';
    };
    line("user", oneLine(lock.quem.usuario));
    line("name", oneLine(lock.quem.nome));
    line("host", oneLine(lock.quem.maquina));
    line("program", oneLine(lock.quem.programa));
    line("pid", QByteArray::number(lock.quem.processo));
    line("since", lock.quem.desde.toUTC().toString(Qt::ISODate).toLatin1());
    line("machine", oneLine(lock.machine));
    line("boot", oneLine(lock.boot));
    line("start", lock.start);
    return text;
}

// The lock the bytes hold; nothing for bytes that are not one.
std::optional<Lock> parse(const QByteArray& bytes)
{
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.isEmpty() || lines.first() != kHeader)
        return std::nullopt;
    Lock lock;
    bool hasPid = false;
    for (const QByteArray& line : lines.mid(1)) {
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0)
            continue;
        const QByteArray key = line.left(equals);
        const QByteArray value = line.mid(equals + 1);
        if (key == "user")
            lock.quem.usuario = QString::fromUtf8(value);
        else if (key == "name")
            lock.quem.nome = QString::fromUtf8(value);
        else if (key == "host")
            lock.quem.maquina = QString::fromUtf8(value);
        else if (key == "program")
            lock.quem.programa = QString::fromUtf8(value);
        else if (key == "pid")
            lock.quem.processo = value.toLongLong(&hasPid);
        else if (key == "since")
            lock.quem.desde = QDateTime::fromString(QString::fromLatin1(value), Qt::ISODate);
        else if (key == "machine")
            lock.machine = value;
        else if (key == "boot")
            lock.boot = value;
        else if (key == "start")
            lock.start = value;
    }
    if (!hasPid || lock.quem.processo <= 0 || lock.machine.isEmpty() ||
        lock.quem.usuario.isEmpty() || !lock.quem.desde.isValid())
        return std::nullopt;
    return lock;
}

bool sameMachine(const Lock& lock)
{
    return lock.machine == self().machine;
}

bool isThisProcess(const Lock& lock)
{
    return sameMachine(lock) && lock.boot == self().boot &&
           lock.quem.processo == self().quem.processo;
}

// Whether the lock's owner may still have the job open.
bool ownerAlive(const Lock& lock, const struct stat& info)
{
    if (sameMachine(lock)) {
        // The machine started again since: every process of before is gone.
        if (lock.boot != self().boot)
            return false;
        const auto pid = pid_t(lock.quem.processo);
        if (::kill(pid, 0) != 0 && errno == ESRCH)
            return false;
        const QByteArray start = processStart(pid);
        return lock.start.isEmpty() || start.isEmpty() || start == lock.start;
    }
    // Another machine's process cannot be looked at; its owner refreshes the
    // lock, and one not refreshed lately is left from a crash. A time far
    // ahead of this machine's clock counts as old too, so that a wrong clock
    // can never make a lock count for ever.
    const qint64 age = qint64(std::time(nullptr)) - qint64(info.st_mtim.tv_sec);
    const qint64 limit = EmUso::kStaleAfter.count();
    return age < limit && age > -limit;
}

// What is at the lock's name now.
struct Found {
    enum class Kind { Nothing, Lock, Other } kind = Kind::Nothing;
    QByteArray bytes;
    std::optional<Lock> lock; // when the bytes are a lock
    struct stat info {};
};

Found look(const QByteArray& path)
{
    Found found;
    // Never through a link, and never waiting on a pipe that has the name.
    const FileDescriptor file(
        ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.fd() < 0) {
        found.kind = errno == ENOENT ? Found::Kind::Nothing : Found::Kind::Other;
        return found;
    }
    found.kind = Found::Kind::Other;
    if (::fstat(file.fd(), &found.info) != 0 || !S_ISREG(found.info.st_mode) ||
        found.info.st_size > kMaxSize)
        return found;
    QByteArray bytes(kMaxSize + 1, Qt::Uninitialized);
    qsizetype length = 0;
    while (length < bytes.size()) {
        const ssize_t got =
            ::read(file.fd(), bytes.data() + length, std::size_t(bytes.size() - length));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        length += got;
    }
    bytes.truncate(length);
    found.kind = Found::Kind::Lock;
    found.bytes = bytes;
    found.lock = parse(bytes);
    return found;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t put = ::pwrite(fd, bytes.constData() + written,
                                     std::size_t(bytes.size() - written), off_t(written));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        written += put;
    }
    return true;
}

// A new lock, only where no file has the name: two counters taking the same
// job at once cannot both have it. A lock that could not be written whole (a
// full disk) is not left half written.
void create(const QByteArray& path, const QByteArray& bytes)
{
    const int fd =
        ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    const bool whole = writeAll(fd, bytes);
    // The close is where a share reports a write it could not keep.
    if (::close(fd) != 0 || !whole)
        ::unlink(path.constData());
}

// Refreshes the lock's time by writing its bytes again in place: the file is
// never seen empty or half written.
void refresh(const QByteArray& path, const QByteArray& bytes)
{
    const FileDescriptor file(::open(path.constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    if (file.fd() < 0)
        return;
    if (writeAll(file.fd(), bytes))
        ::futimens(file.fd(), nullptr);
}

// A Windows share refuses to remove a file that someone has open (EBUSY):
// another counter reading the lock that very moment, or a client that closes
// its handle a little after the program did (gvfs). That passes within
// moments, so the removal is tried again for about a second.
bool remove(const QByteArray& path)
{
    for (int attempt = 1;; ++attempt) {
        if (::unlink(path.constData()) == 0 || errno == ENOENT)
            return true;
        if (errno != EBUSY || attempt == kRemoveAttempts)
            return false;
        ::usleep(useconds_t(attempt) * 20000);
    }
}

// Makes the lock at `path` say `bytes`: refreshes it when it already does,
// writes it when nothing is there or what is there counts for nothing (not a
// lock, a dead owner, an earlier lock of this process), and leaves another
// live owner's lock, or anything that is not a plain file, alone.
void hold(const QByteArray& path, const QByteArray& bytes)
{
    const Found found = look(path);
    switch (found.kind) {
    case Found::Kind::Nothing:
        create(path, bytes);
        return;
    case Found::Kind::Other:
        return;
    case Found::Kind::Lock:
        break;
    }
    if (found.bytes == bytes) {
        refresh(path, bytes);
        return;
    }
    if (found.lock && !isThisProcess(*found.lock) && ownerAlive(*found.lock, found.info))
        return;
    if (remove(path))
        create(path, bytes);
}

// Removes the lock at `path` if it is this process's.
void release(const QByteArray& path)
{
    const Found found = look(path);
    if (found.kind == Found::Kind::Lock && found.lock && isThisProcess(*found.lock))
        remove(path);
}

} // namespace

QString arquivoEmUso(const QString& job)
{
    return NativeNames::decode(lockPath(NativeNames::encode(job)));
}

std::optional<QuemAbriu> outroComAberto(const QString& job)
{
    if (job.isEmpty())
        return std::nullopt;
    const Found found = look(lockPath(NativeNames::encode(job)));
    if (!found.lock || isThisProcess(*found.lock) || !ownerAlive(*found.lock, found.info))
        return std::nullopt;
    return found.lock->quem;
}

std::optional<QuemAbriu> outroComAberto(const QString& job, std::chrono::milliseconds wait)
{
    struct Answer {
        std::mutex mutex;
        std::condition_variable ready;
        bool answered = false;
        std::optional<QuemAbriu> quem;
    };
    self();
    auto answer = std::make_shared<Answer>();
    // Left to finish on its own when the share does not answer in time.
    std::thread([answer, job] {
        std::optional<QuemAbriu> quem = outroComAberto(job);
        const std::lock_guard lock(answer->mutex);
        answer->quem = std::move(quem);
        answer->answered = true;
        answer->ready.notify_all();
    }).detach();
    std::unique_lock lock(answer->mutex);
    if (!answer->ready.wait_for(lock, wait, [&answer] { return answer->answered; }))
        return std::nullopt;
    return answer->quem;
}

// The thread's work list. The caller only ever says which job the window
// has now; the thread brings the files in line with it and, between changes,
// refreshes the lock it holds.
struct EmUso::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::chrono::milliseconds refreshEvery;
    QByteArray wanted; // the job the window has open, as bytes; empty for none
    quint64 asked = 0; // steps asked so far
    quint64 done = 0;  // steps the thread has finished
    bool stopping = false;
    bool finished = false;

    void run();
};

void EmUso::Shared::run()
{
    QByteArray heldJob; // the job whose lock the thread holds
    QByteArray heldBytes;
    std::unique_lock lock(mutex);
    for (;;) {
        const quint64 step = asked;
        const QByteArray job = wanted;
        const bool stop = stopping;
        lock.unlock();

        if (job != heldJob) {
            if (!heldJob.isEmpty())
                release(lockPath(heldJob));
            heldJob = job;
            heldBytes.clear();
            if (!job.isEmpty()) {
                Lock mine = self();
                mine.quem.desde = QDateTime::currentDateTimeUtc();
                heldBytes = contents(mine);
            }
        }
        if (!stop && !heldJob.isEmpty())
            hold(lockPath(heldJob), heldBytes);

        lock.lock();
        done = step;
        changed.notify_all();
        if (stop && asked == step)
            break;
        changed.wait_for(lock, refreshEvery, [this, step] { return asked != step; });
    }
    finished = true;
    changed.notify_all();
}

EmUso::EmUso(std::chrono::milliseconds refreshEvery) : m_shared(std::make_shared<Shared>())
{
    // Who this process is, found here rather than on the thread.
    self();
    m_shared->refreshEvery = refreshEvery;
    // The thread keeps the work list alive: after a removal that did not end
    // in time it finishes on its own, also after this object is gone.
    m_thread = std::thread([shared = m_shared] { shared->run(); });
}

EmUso::~EmUso()
{
    std::unique_lock lock(m_shared->mutex);
    m_shared->wanted.clear();
    m_shared->stopping = true;
    ++m_shared->asked;
    m_shared->changed.notify_all();
    if (m_shared->changed.wait_for(lock, kRemovalWait, [this] { return m_shared->finished; })) {
        lock.unlock();
        m_thread.join();
    } else {
        lock.unlock();
        m_thread.detach();
    }
}

void EmUso::tomar(const QString& job)
{
    const QByteArray bytes = NativeNames::encode(job);
    const std::lock_guard lock(m_shared->mutex);
    if (bytes == m_shared->wanted)
        return;
    m_shared->wanted = bytes;
    ++m_shared->asked;
    m_shared->changed.notify_all();
}

void EmUso::esperar() const
{
    std::unique_lock lock(m_shared->mutex);
    const quint64 step = m_shared->asked;
    m_shared->changed.wait(lock, [this, step] { return m_shared->done >= step; });
}
