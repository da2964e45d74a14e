#include "platform/smbshare/SmbFileReader.h"

#include "platform/smbshare/SmbConnection.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

// How often the wait for the threads' logins asks whether to stop.
constexpr int kStopCheckMs = 50;

// What a file's own state explains; any other failure is the connection's.
bool fileFailure(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case EISDIR:
    case EACCES:
    case EPERM:
    case EINVAL:
    case ENAMETOOLONG:
    case EBUSY:
        return true;
    default:
        return false;
    }
}

} // namespace

struct SmbFileReader::Shared {
    QString folderUri;
    SmbCredentials login;
    int threads = 0;

    std::mutex lock;
    std::condition_variable workToDo;
    std::condition_variable workDone;
    std::atomic_bool ending{false};
    // Logins one after the other, each thread's only while the reader is not
    // ending: a hung server then holds its end up for one login's wait.
    std::mutex loginTurn;
    int loginsLeft = 0; // threads not yet past their login
    int loggedIn = 0;
    // The read under way: each thread takes the next index until none is left.
    quint64 round = 0;
    const QList<QByteArray>* names = nullptr;
    qsizetype most = 0;
    const std::function<void(qsizetype, Start&)>* each = nullptr;
    const std::function<bool()>* stopped = nullptr;
    std::atomic<qsizetype> next{0};
    int busy = 0; // threads still at this round's names
    // Set once a connection failed as a whole: nobody asks the server again.
    std::atomic_bool broken{false};
};

SmbFileReader::SmbFileReader(const QString& folderUri, const SmbCredentials& login, int threads)
    : m_shared(std::make_unique<Shared>())
{
    m_shared->folderUri = folderUri;
    m_shared->login = login;
    m_shared->threads = threads;
}

SmbFileReader::~SmbFileReader()
{
    {
        const std::lock_guard<std::mutex> hold(m_shared->lock);
        m_shared->ending = true;
    }
    m_shared->workToDo.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
    m_shared->login.password.fill('\0');
}

void SmbFileReader::read(const QList<QByteArray>& names, qsizetype most,
                         const std::function<void(qsizetype, Start&)>& each,
                         const std::function<bool()>& stopped)
{
    if (names.isEmpty())
        return;
    Shared& s = *m_shared;
    std::unique_lock<std::mutex> hold(s.lock);
    // The threads and their logins come with the first file to read: a
    // folder whose files are all known needs none.
    if (m_threads.empty()) {
        s.loginsLeft = s.threads;
        for (int i = 0; i < s.threads; ++i)
            m_threads.emplace_back([this] { work(); });
    }
    // Asked again and again whether to stop: a hung server makes each login
    // wait for its time-out.
    while (!s.workDone.wait_for(hold, std::chrono::milliseconds(kStopCheckMs),
                                [&] { return s.loginsLeft == 0; })) {
        if (stopped && stopped())
            return;
    }
    s.names = &names;
    s.most = most;
    s.each = &each;
    s.stopped = stopped ? &stopped : nullptr;
    s.next = 0;
    s.busy = int(m_threads.size());
    ++s.round;
    s.workToDo.notify_all();
    s.workDone.wait(hold, [&] { return s.busy == 0; });
    s.names = nullptr;
    s.each = nullptr;
    s.stopped = nullptr;
}

void SmbFileReader::work()
{
    Shared& s = *m_shared;
    // Made on this thread and used by it alone.
    SmbConnection connection(s.login);
    bool in = false;
    {
        const std::lock_guard<std::mutex> turn(s.loginTurn);
        in = !s.ending && connection.reach(s.folderUri) == 0;
    }
    {
        const std::lock_guard<std::mutex> hold(s.lock);
        --s.loginsLeft;
        if (in)
            ++s.loggedIn;
    }
    s.workDone.notify_all();
    const QByteArray folder = s.folderUri.toUtf8() + '/';
    quint64 seen = 0;
    for (;;) {
        std::unique_lock<std::mutex> hold(s.lock);
        s.workToDo.wait(hold, [&] { return s.ending || s.round != seen; });
        if (s.ending)
            return;
        seen = s.round;
        // A thread the server took no login for leaves the files to the
        // others; with none logged in, they all come back unread.
        const bool reads = in || s.loggedIn == 0;
        hold.unlock();
        while (reads) {
            const qsizetype i = s.next++;
            if (i >= s.names->size() || (s.stopped && (*s.stopped)()))
                break;
            Start start;
            if (!in || s.broken) {
                start.error = ECANCELED;
            } else {
                const QByteArray& name = (*s.names)[i];
                start.error = connection.readStart(
                    QString::fromUtf8(folder + name.toPercentEncoding("/")), s.most, start.bytes);
                if (start.error != 0 && !fileFailure(start.error))
                    s.broken = true;
            }
            (*s.each)(i, start);
        }
        hold.lock();
        if (--s.busy == 0)
            s.workDone.notify_all();
    }
}
