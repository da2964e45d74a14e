#include "tools/quadro/FolderFollower.h"

#include "data/LeituraDgr.h"
#include "platform/files/FileSystemKind.h"
#include "platform/files/FolderWalk.h"
#include "platform/runtime/FailureReason.h"
#include "platform/runtime/NativeNames.h"
#include "platform/smbshare/SmbFolderNotices.h"
#include "tools/quadro/FileAccessProbe.h"
#include "tools/quadro/FolderInotify.h"
#include "tools/quadro/LeituraPorSmb.h"

#include <QSet>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A save is a create, a write and a rename: a file is read once it has been
// quiet this long...
constexpr int kQuietMs = 100;
// ...or once it has waited this long, however busy it stays.
constexpr int kMaxWaitMs = 500;
constexpr int kPendingTickMs = 50;
// How often the whole folder is looked at where inotify cannot tell: one
// look begins this long after the previous one began, or as soon as it ended
// where it took longer. A wait counted from a look's end would add to the
// look's own time: through smbnetfs a stat costs about a millisecond, and a
// look at 10,000 files as many seconds. Counted from its start, and with each
// change handed over as soon as the look finds it, a change shows within one
// look's time: the same name's turn in the next look.
constexpr int kLookMs = 2000;
// How often a folder removed or renamed is looked for.
constexpr int kReturnMs = 1000;
// Rows read during a long look go to the board as they are read: the first
// at once, the others at most this often. A change found early in a look at
// a big folder on a share then shows without waiting for the look's end,
// which there comes seconds later.
constexpr int kSliceMs = 150;

// A file system that keeps times in whole seconds, or in two (a FAT disk),
// shows a rewrite of the same length within that time as no change at all.
// A version read is taken for the file's last only once it is read again
// this long after: any later write then falls in a later time.
constexpr qint64 kCoarseTimeMs = 2000;
QByteArray joinName(const QByteArray& folder, const QByteArray& name)
{
    return folder.isEmpty() ? name : folder + '/' + name;
}

} // namespace

FolderFollower::FolderFollower(const QByteArray& folder, bool recursive,
                               QHash<QByteArray, Known> known,
                               std::shared_ptr<std::atomic_bool> stop,
                               std::unique_ptr<FolderInotify> watch)
    : m_folder(folder), m_recursive(recursive), m_known(std::move(known)), m_stop(std::move(stop)),
      m_watch(std::move(watch)), m_pendingTimer(new QTimer(this)), m_lookTimer(new QTimer(this)),
      m_returnTimer(new QTimer(this))
{
    m_pendingTimer->setSingleShot(true);
    m_pendingTimer->setInterval(kPendingTickMs);
    connect(m_pendingTimer, &QTimer::timeout, this, [this] { lookAtPending(); });
    m_lookTimer->setSingleShot(true);
    connect(m_lookTimer, &QTimer::timeout, this, &FolderFollower::lookAtAll);
    m_returnTimer->setInterval(kReturnMs);
    connect(m_returnTimer, &QTimer::timeout, this, &FolderFollower::checkReturn);
}

FolderFollower::~FolderFollower()
{
    // The notifier goes before the descriptor it listens on.
    delete m_events;
}

bool FolderFollower::seenOnlyByLooking(const QByteArray& folder)
{
    FileAccessProbe::note("statfs");
    return changedByOtherMachines(folder);
}

void FolderFollower::start()
{
    m_clock.start();
    if (!m_cacheDirectory.isEmpty())
        m_cache = std::make_unique<FolderCache>(m_folder, m_recursive, m_cacheDirectory);
    // Read by the board's load before now, and not yet read again.
    for (Known& known : m_known) {
        if (podeEsconderRegravacao(known.identity))
            known.unsureSince = 1;
    }
    m_byLooking = seenOnlyByLooking(m_folder);
    if (m_byLooking && SmbFolderNotices::onShare(m_folder))
        followNotices();
    // Without a whole watch from the reading (a folder that could not be
    // watched: gone, unreadable, or the system's limit), a look finds out.
    if (!m_watch || !m_watch->watchesRoot() || m_watch->limitReached()) {
        setUpWatch();
        lookAtAll();
        return;
    }
    // The watch began before the rows were read: what changed since is in
    // its queue, and taken in now, without the wait for a quiet file.
    listen();
    takeEvents();
    if (!m_gone) {
        m_pendingTimer->stop();
        lookAtPending(true);
        // Where only a look sees other machines' changes, the first comes
        // one look's time after the rows' reading began.
        if (m_byLooking)
            m_lookTimer->start(int(std::max<qint64>(0, kLookMs - m_watch->ageMs())));
    }
    emit lookedAtAll();
}

void FolderFollower::followNotices()
{
    m_notices = new SmbFolderNotices(m_folder, m_recursive, this);
    connect(m_notices, &SmbFolderNotices::noticed, this, &FolderFollower::takeNotices);
    connect(m_notices, &SmbFolderNotices::asked, this, [this] {
        m_askedAt = m_clock.elapsed();
        m_noticed = false;
        m_caughtUp = false;
        m_noLogin.clear();
        report();
    });
    const auto lookAgain = [this] {
        const bool sufficed = noticesSuffice();
        m_askedAt = -1;
        m_noticed = false;
        m_caughtUp = false;
        if (sufficed && !m_gone)
            m_lookTimer->start(0);
    };
    connect(m_notices, &SmbFolderNotices::interrupted, this, lookAgain);
    connect(m_notices, &SmbFolderNotices::noLogin, this, [this, lookAgain](const QString& server) {
        lookAgain();
        m_noLogin = server;
        report();
    });
    m_notices->start();
}

void FolderFollower::takeNotices(const QList<QByteArray>& names)
{
    if (m_askedAt < 0)
        return;
    m_noticed = true;
    const qint64 now = m_clock.elapsed() + 1;
    for (const QByteArray& name : names) {
        // A subfolder's own name: its files come with their own notices.
        const qsizetype slash = name.lastIndexOf('/');
        if ((slash >= 0 && !m_recursive) || !isDgrFileName(name.mid(slash + 1).constData()))
            continue;
        Pending& pending = m_pending[name];
        if (pending.first == 0)
            pending.first = now;
        pending.last = now;
        pending.noticed = true;
    }
    if (!m_pending.isEmpty() && !m_pendingTimer->isActive())
        m_pendingTimer->start();
}

void FolderFollower::setUpWatch()
{
    delete m_events;
    m_events = nullptr;
    m_watch = std::make_unique<FolderInotify>();
    listen();
    m_watch->watch(m_folder, {});
}

void FolderFollower::listen()
{
    if (!m_watch->isOpen())
        return;
    m_events = new QSocketNotifier(m_watch->fd(), QSocketNotifier::Read, this);
    connect(m_events, &QSocketNotifier::activated, this, &FolderFollower::takeEvents);
}

bool FolderFollower::noWatch() const
{
    return !m_watch || !m_watch->isOpen() || m_watch->limitReached();
}

void FolderFollower::takeEvents()
{
    alignas(inotify_event) char buffer[16384];
    bool lookAtAllSoon = false;
    bool rootLost = false;
    const qint64 now = m_clock.elapsed() + 1; // never 0, which marks no wait
    for (;;) {
        const ssize_t n = ::read(m_watch->fd(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                lookAtAllSoon = true;
                continue;
            }
            if (m_watch->isRoot(event->wd) &&
                (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED))) {
                rootLost = true;
                continue;
            }
            const QByteArray* folder = m_watch->folderOf(event->wd);
            if (!folder || event->len == 0)
                continue;
            if (event->mask & IN_ISDIR) {
                // A subfolder came or went: its files with it.
                lookAtAllSoon = lookAtAllSoon || m_recursive;
                continue;
            }
            if (!isDgrFileName(event->name))
                continue;
            Pending& pending = m_pending[joinName(*folder, QByteArray(event->name))];
            if (pending.first == 0)
                pending.first = now;
            pending.last = now;
        }
    }
    if (rootLost) {
        folderGone();
        return;
    }
    if (lookAtAllSoon)
        m_lookTimer->start(kQuietMs);
    if (!m_pending.isEmpty() && !m_pendingTimer->isActive())
        m_pendingTimer->start();
}

void FolderFollower::lookAtPending(bool all)
{
    const qint64 now = m_clock.elapsed() + 1;
    QList<QByteArray> due;
    QSet<QByteArray> noticed;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (all || now - it->last >= kQuietMs || now - it->first >= kMaxWaitMs) {
            due.append(it.key());
            if (it->noticed)
                noticed.insert(it.key());
            it = m_pending.erase(it);
        } else {
            ++it;
        }
    }
    QList<QByteArray> changed;
    Delivery delivery;
    for (const QByteArray& name : due) {
        if (stopped())
            return;
        const std::optional<Identidade> identity = identidadeDe(joinName(m_folder, name));
        const auto known = m_known.constFind(name);
        if (!identity) {
            if (known != m_known.constEnd())
                delivery.gone.append(name);
        } else if (known == m_known.constEnd() || !mesmaVersao(known->identity, *identity) ||
                   known->unsureSince != 0 || noticed.contains(name)) {
            // A file the system says was written, whose last version read
            // may hide a rewrite, is read again whatever its identity.
            changed.append(name);
        }
    }
    for (const QByteArray& name : std::as_const(changed)) {
        if (stopped())
            return;
        readOne(name, delivery);
    }
    deliver(delivery);
    if (!m_pending.isEmpty())
        m_pendingTimer->start();
}

void FolderFollower::lookAtAll()
{
    if (stopped() || m_gone)
        return;
    m_lookTimer->stop();
    QElapsedTimer thisLook;
    thisLook.start();
    const qint64 begun = m_clock.elapsed();
    FileAccessProbe::note("list");
    // Each file seen is marked with this look's number; the known files left
    // unmarked are gone. No second table of the folder is built.
    ++m_look;
    Delivery delivery;
    qsizetype prefix = m_folder.size();
    if (!m_folder.endsWith('/'))
        ++prefix;
    int rootError = 0;
    FolderWalk walk;
    walk.recursive = m_recursive;
    walk.stopped = [this] { return stopped(); };
    walk.fileWithState = [&](const QByteArray& path, const struct stat& info) {
        const Identidade seen = identidadeDe(info);
        lookedAt(path.mid(prefix), delivery,
                 [&seen](const Identidade& known) { return mesmaVersao(known, seen); });
    };
    walk.folder = [&](const QByteArray& path) {
        // A folder already watched keeps its watch; one made since gets its own.
        if (path.size() > prefix && m_watch)
            m_watch->watch(path, path.mid(prefix));
    };
    walk.failure = [&](const QByteArray& path, int error) {
        if (path == m_folder)
            rootError = error;
    };
    if (!lookOverSmb(delivery))
        walk.run(NativeNames::decode(m_folder));
    if (stopped())
        return;

    // What was read before a listing that broke off is as read.
    deliver(delivery);
    if (rootError == ENOENT) {
        folderGone();
        return;
    }
    if (rootError != 0) {
        // Nothing is taken off the board for a folder that cannot be read:
        // a server gone for a moment must not empty it.
        m_unreadable = failureReason(rootError);
        report();
        m_lookTimer->start(kLookMs);
        emit lookedAtAll();
        return;
    }
    const bool wasUnreadable = !m_unreadable.isEmpty();
    m_unreadable.clear();
    if (wasUnreadable && (!m_watch || !m_watch->isOpen()))
        setUpWatch();
    else if (m_watch && !m_watch->watchesRoot())
        m_watch->watch(m_folder, {});

    for (auto it = m_known.cbegin(); it != m_known.cend(); ++it) {
        if (it->look != m_look)
            delivery.gone.append(it.key());
    }
    deliver(delivery);
    report();
    // Whatever changed before the notices were asked for is seen now.
    if (m_askedAt >= 0 && begun >= m_askedAt)
        m_caughtUp = true;
    if ((m_byLooking && !noticesSuffice()) || noWatch())
        m_lookTimer->start(std::max(0, kLookMs - int(thisLook.elapsed())));
    emit lookedAtAll();
}

void FolderFollower::lookedAt(const QByteArray& name, Delivery& delivery,
                              const std::function<bool(const Identidade& known)>& sameVersion)
{
    const auto known = m_known.find(name);
    bool confirming = false;
    if (known != m_known.end()) {
        known->look = m_look;
        if (sameVersion(known->identity)) {
            if (!confirmationDue(*known))
                return;
            confirming = true;
        }
    }
    readOne(name, delivery, confirming);
}

bool FolderFollower::lookOverSmb(Delivery& delivery)
{
    // Only where the notices are asked for (the folder is on a share the
    // desktop has a login to), and for the folder's own files: the
    // listing has no subfolders'. Through smbnetfs or gvfs a look by the
    // mount asks for each file in turn, 6 to 18 s at 10,000 jobs; the
    // listing takes under a second.
    if (!m_notices || m_recursive || !m_noLogin.isEmpty())
        return false;
    const std::unique_ptr<LeituraPorSmb> listing = LeituraPorSmb::abrir(m_folder);
    if (!listing || !listing->comparavel())
        return false;
    const QList<QByteArray>& names = listing->nomes();
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (stopped())
            return true;
        lookedAt(names[i], delivery,
                 [&listing, i](const Identidade& known) { return listing->mesmaVersao(i, known); });
    }
    return true;
}

void FolderFollower::folderGone()
{
    m_gone = true;
    m_pending.clear();
    // Deleted later: this may be running in the notifier's own signal.
    if (m_events)
        m_events->deleteLater();
    m_events = nullptr;
    m_watch.reset();
    m_pendingTimer->stop();
    m_lookTimer->stop();
    m_returnTimer->start();
    report();
    emit lookedAtAll();
}

void FolderFollower::checkReturn()
{
    FileAccessProbe::note("stat");
    struct stat info;
    if (::stat(m_folder.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return;
    m_returnTimer->stop();
    m_gone = false;
    setUpWatch();
    lookAtAll();
    report();
}

bool FolderFollower::confirmationDue(const Known& known) const
{
    return known.unsureSince != 0 && m_clock.elapsed() - known.unsureSince >= kCoarseTimeMs;
}

// `confirming`: the file is read again only because its last version read
// may hide a rewrite; what this read finds is its last version, unless its
// identity changed meanwhile.
void FolderFollower::readOne(const QByteArray& name, Delivery& delivery, bool confirming)
{
    const auto before = m_known.constFind(name);
    const Identidade seen = before == m_known.constEnd() ? Identidade{} : before->identity;
    LeituraDgr leitura;
    Trabalho trabalho = lerTrabalho(m_folder, name, m_cache ? &leitura : nullptr);
    // Gone between the look and the reading: no identity could be had.
    if (trabalho.identidade() == Identidade{}) {
        if (m_known.contains(name))
            delivery.gone.append(name);
        return;
    }
    const bool sure = (confirming && trabalho.identidade() == seen) ||
                      !podeEsconderRegravacao(trabalho.identidade());
    m_known.insert(name, Known{trabalho.identidade(), m_look, sure ? 0 : m_clock.elapsed() + 1});
    if (m_cache) {
        const std::optional<QByteArray> content = sure ? FolderCache::pack(leitura) : std::nullopt;
        if (content)
            delivery.kept.append({name, trabalho.identidade(), *content});
        else
            delivery.dropped.append(name);
    }
    delivery.read.append(std::move(trabalho));
    if (!delivery.sinceLast.isValid() || delivery.sinceLast.elapsed() >= kSliceMs)
        deliver(delivery);
}

void FolderFollower::deliver(Delivery& delivery)
{
    for (const QByteArray& name : std::as_const(delivery.gone))
        m_known.remove(name);
    if (m_cache &&
        !(delivery.kept.isEmpty() && delivery.dropped.isEmpty() && delivery.gone.isEmpty()))
        m_cache->update(delivery.kept, delivery.dropped + delivery.gone);
    delivery.kept.clear();
    delivery.dropped.clear();
    if (delivery.read.isEmpty() && delivery.gone.isEmpty())
        return;
    emit changes(delivery.read, delivery.gone);
    delivery.read.clear();
    delivery.gone.clear();
    delivery.sinceLast.start();
}

void FolderFollower::report()
{
    const QString folder = NativeNames::readable(NativeNames::decode(m_folder));
    QString text;
    if (m_gone)
        text = QStringLiteral("A pasta %1 foi removida ou renomeada: o quadro volta a segui-la "
                              "quando ela voltar.")
                   .arg(folder);
    else if (!m_unreadable.isEmpty())
        text = QStringLiteral("Não foi possível ler a pasta %1 (%2): o quadro tenta de novo a "
                              "cada 2 segundos.")
                   .arg(folder, m_unreadable);
    else if (!m_noLogin.isEmpty())
        text = QStringLiteral("Sem usuário e senha para o servidor %1: as mudanças de outros "
                              "balcões aparecem mais devagar, na conferência da pasta a cada "
                              "poucos segundos.")
                   .arg(m_noLogin);
    else if (noWatch())
        text = QStringLiteral("O sistema não deixa acompanhar mais pastas (limite do inotify): o "
                              "quadro confere esta pasta sozinho a cada 2 segundos.");
    if (text == m_reported)
        return;
    m_reported = text;
    emit situation(text);
}
