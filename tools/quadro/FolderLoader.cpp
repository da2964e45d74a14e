#include "tools/quadro/FolderLoader.h"

#include "data/LeituraDgr.h"
#include "platform/files/FolderWalk.h"
#include "platform/runtime/FailureReason.h"
#include "platform/runtime/NativeNames.h"
#include "tools/common/VisibleText.h"
#include "tools/quadro/FileAccessProbe.h"
#include "tools/quadro/LeituraDoQuadro.h"
#include "tools/quadro/LeituraPorSmb.h"

#include <QElapsedTimer>
#include <QtConcurrent/QtConcurrentMap>
#include <QThread>
#include <QThreadPool>

#include <algorithm>

namespace {

// Files read at once by the pool's threads: a few first, so that the first
// rows show soon also from a slow folder, then more at a time, since the
// threads wait for the slowest of them at the end of each part.
constexpr int kFirstPart = 256;
constexpr int kFilesPerPart = 2048;
// Rows go to the board at most this often: each batch costs the sorted view
// a pass over its rows, so fewer, larger batches keep a long load linear.
constexpr int kMsBetweenBatches = 40;
// The most rows one step hands to the board: the first rows at once, then
// steps short enough that the window answers between them. Each row the
// board takes costs its view some work of its own (the search, the count),
// so the 50,000 rows of a folder kept in the cache, taken at once, held the
// window for over 100 ms.
constexpr int kRowsPerStep = 256;
constexpr int kRowsAtOnce = 1024;
// How long the steps may hold the event loop at one turn.
constexpr int kMsPerTurn = 20;
// The most threads that read files at once.
constexpr int kReaders = 4;

// The head start waiting to be taken over, if any.
FolderLoader::HeadStart* g_headStart = nullptr;

} // namespace

FolderLoader::HeadStart::HeadStart(const QString& folder, bool recursive)
    : m_folder(folder), m_recursive(recursive), m_loader(std::make_unique<FolderLoader>())
{
    m_loader->load(folder, recursive);
    g_headStart = this;
}

FolderLoader::HeadStart::~HeadStart()
{
    if (g_headStart == this)
        g_headStart = nullptr;
}

FolderLoader::FolderLoader(QObject* parent) : QObject(parent)
{
    // Each step waits for what came before it in the event loop: the window
    // answers between two of them.
    m_pacer.setInterval(0);
    connect(&m_pacer, &QTimer::timeout, this, &FolderLoader::takeSteps);
}

FolderLoader::~FolderLoader()
{
    cancel();
}

QList<QByteArray> FolderLoader::list(const QByteArray& folder, bool recursive,
                                     QStringList& failures, const std::function<bool()>& stopped,
                                     FolderInotify* watch, bool* rootRead)
{
    if (rootRead)
        *rootRead = true;
    FileAccessProbe::note("list");
    QList<QByteArray> names;
    qsizetype prefix = folder.size();
    if (!folder.endsWith('/'))
        ++prefix;
    FolderWalk walk;
    walk.recursive = recursive;
    walk.stopped = stopped;
    walk.file = [&](const QByteArray& path) { names.append(path.mid(prefix)); };
    if (watch)
        walk.folder = [&](const QByteArray& path) {
            if (path.size() > prefix)
                watch->watch(path, path.mid(prefix));
        };
    walk.failure = [&](const QByteArray& path, int error) {
        if (rootRead && path == folder)
            *rootRead = false;
        failures.append(visibleName(NativeNames::decode(path)) + QStringLiteral(": ") +
                        failureReason(error));
    };
    walk.run(NativeNames::decode(folder));
    return names;
}

void FolderLoader::deliver(quint64 generation, const std::function<void()>& step)
{
    QMetaObject::invokeMethod(
        this,
        [this, generation, step] {
            if (generation != m_generation)
                return;
            m_steps.append({generation, step});
            m_pacer.start();
        },
        Qt::QueuedConnection);
}

void FolderLoader::handOver(quint64 generation, const std::shared_ptr<QList<Trabalho>>& rows,
                            qsizetype from, int read, int total)
{
    const qsizetype left = rows->size() - from;
    const qsizetype part =
        std::min<qsizetype>(m_handedOver < kRowsAtOnce ? kRowsAtOnce : kRowsPerStep, left);
    m_handedOver += int(part);
    const int remaining = int(left - part);
    if (remaining > 0)
        m_steps.prepend({generation, [this, generation, rows, from, part, read, total] {
                             handOver(generation, rows, from + part, read, total);
                         }});
    emit batch(part == rows->size() ? *rows : rows->mid(from, part));
    // What took the rows may have begun another load.
    if (generation == m_generation)
        emit progress(read - remaining, total);
}

void FolderLoader::takeSteps()
{
    // Steps one after the other for a while, then the window's turn: a
    // paint between every two steps would cost more than the steps.
    QElapsedTimer turn;
    turn.start();
    while (!m_steps.isEmpty() && turn.elapsed() < kMsPerTurn) {
        const auto [generation, step] = m_steps.takeFirst();
        if (generation == m_generation)
            step();
    }
    if (m_steps.isEmpty())
        m_pacer.stop();
}

bool FolderLoader::takeOver(const QString& folder, bool recursive)
{
    HeadStart* early = std::exchange(g_headStart, nullptr);
    if (!early)
        return false;
    // Another folder, or the same another way: that reading stops here.
    std::unique_ptr<FolderLoader> loader = std::move(early->m_loader);
    if (early->m_folder != folder || early->m_recursive != recursive)
        return false;
    m_early = std::move(loader);
    connect(m_early.get(), &FolderLoader::batch, this, &FolderLoader::batch);
    connect(m_early.get(), &FolderLoader::progress, this, &FolderLoader::progress);
    connect(m_early.get(), &FolderLoader::finished, this, &FolderLoader::finished);
    return true;
}

void FolderLoader::load(const QString& folder, bool recursive, const QString& cacheDirectory)
{
    cancel();
    m_watch.reset();
    if (takeOver(folder, recursive))
        return;
    const quint64 generation = ++m_generation;
    m_handedOver = 0;
    m_checking = false;
    auto stop = std::make_shared<std::atomic_bool>(false);
    m_stop = stop;
    m_thread = QThread::create([this, folder, recursive, cacheDirectory, generation, stop] {
        const auto stopped = [stop] { return stop->load(); };
        QStringList failures;
        // One copy of the folder's bytes, shared by every row.
        const QByteArray root = NativeNames::encode(folder);
        // Set up before anything is listed: whoever follows the folder then
        // finds every change made since in its queue, and need not look at
        // every file again.
        auto watch = std::make_unique<FolderInotify>();
        watch->watch(root, {});
        FolderCache cache(root, recursive, cacheDirectory);
        // Each part is read by a few threads: folding the texts for the
        // search costs more than reading the file. Four read 10,000 and
        // 50,000 files faster than one a core does on a 15-core machine
        // (87 against 111 ms, 286 against 421 ms), and each thread more keeps
        // a memory pool of its own, some hundred KB that an empty board never
        // pays.
        // They are a pool of the load's own: the window paints with the help
        // of the program's shared pool, and a slow folder holding all of that
        // pool's threads would hold up every paint.
        QThreadPool readers;
        readers.setMaxThreadCount(std::min(QThread::idealThreadCount(), kReaders));
        // The cache is written on a thread of its own while the files are read.
        QThreadPool writer;
        writer.setMaxThreadCount(1);
        const auto keep = [&](QList<FolderCache::Row> put, QList<QByteArray> removed) {
            if (cache.isOpen() && !(put.isEmpty() && removed.isEmpty()))
                writer.start([&cache, put = std::move(put), removed = std::move(removed)] {
                    cache.update(put, removed);
                });
        };

        // The rows kept from the last reading, shown at once; each stands
        // until its file is found with another identity.
        QHash<QByteArray, Identidade> shown;
        {
            const QList<FolderCache::Row> kept = cache.rows();
            QList<Trabalho> rows(kept.size());
            const Trabalho* base = rows.data();
            QtConcurrent::blockingMap(&readers, rows, [&](Trabalho& t) {
                const FolderCache::Row& row = kept[&t - base];
                if (const std::optional<LeituraDgr> leitura =
                        FolderCache::unpack(row.content, row.identity))
                    t = Trabalho(root, row.name, *leitura);
            });
            rows.removeIf([](const Trabalho& t) { return t.nomeNativo().isEmpty(); });
            shown.reserve(rows.size());
            for (const Trabalho& t : std::as_const(rows))
                shown.insert(t.nomeNativo(), t.identidade());
            if (!rows.isEmpty()) {
                const int count = int(rows.size());
                deliver(generation, [this, count] {
                    m_checking = true;
                    emit progress(0, count);
                });
                deliver(generation,
                        [this, generation, rows = std::make_shared<QList<Trabalho>>(rows), count] {
                            handOver(generation, rows, 0, count, count);
                        });
            }
        }
        const bool fromCache = !shown.isEmpty();

        // On an SMB share the server lists the folder with each file's
        // length and times in one answer, and its files are read over SMB
        // itself; elsewhere, or where no login can be had, through the mount.
        const std::unique_ptr<LeituraPorSmb> smb = recursive ? nullptr : LeituraPorSmb::abrir(root);
        LeituraPorSmb* overSmb = smb && smb->comparavel() ? smb.get() : nullptr;
        bool rootRead = true;
        const QList<QByteArray> names =
            smb ? smb->nomes() : list(root, recursive, failures, stopped, watch.get(), &rootRead);
        const int total = int(names.size());
        if (!fromCache)
            deliver(generation, [this, total] { emit progress(0, total); });
        // The rows of files no longer there; none when the folder itself
        // could not be read (a server gone for a moment must not empty it).
        QList<QByteArray> gone;
        if (fromCache && rootRead && !stopped()) {
            QHash<QByteArray, Identidade> unseen = shown;
            for (const QByteArray& name : names)
                unseen.remove(name);
            gone = unseen.keys();
        }
        if (!gone.isEmpty()) {
            keep({}, gone);
            deliver(generation, [this, gone] { emit changes({}, gone); });
        }

        QList<Trabalho> pending;
        QElapsedTimer sinceLast;
        sinceLast.start();
        for (int done = 0; done < total && !stopped();) {
            const bool first = done == 0;
            // Each row is read into its place: mapped results would be
            // copied out of a store of their own, whose freed bits, strewn
            // among the rows' texts, stay as good as in use.
            QList<Trabalho> part(std::min(total - done, first ? kFirstPart : kFilesPerPart));
            // What the cache keeps of each file read: nothing for one whose
            // identity may hide a rewrite.
            QList<QByteArray> contents(cache.isOpen() ? part.size() : 0);
            const auto keepRead = [&](qsizetype i, const LeituraDgr& leitura) {
                if (!contents.isEmpty() && !podeEsconderRegravacao(part[i].identidade()))
                    contents[i] = FolderCache::pack(leitura).value_or(QByteArray());
            };
            if (overSmb) {
                // A file whose row has the length and times listed holds what
                // the row shows: no file is asked anything more.
                QList<qsizetype> toRead;
                for (qsizetype i = 0; i < part.size(); ++i) {
                    const auto kept = shown.constFind(names[done + i]);
                    if (kept == shown.constEnd() || !overSmb->mesmaVersao(done + i, *kept))
                        toRead.append(done + i);
                }
                overSmb->ler(
                    toRead,
                    [&](qsizetype k, Trabalho& t, LeituraDgr& leitura) {
                        const qsizetype i = toRead[k] - done;
                        part[i] = std::move(t);
                        keepRead(i, leitura);
                    },
                    stopped);
            } else {
                const Trabalho* base = part.data();
                QtConcurrent::blockingMap(&readers, part, [&](Trabalho& t) {
                    if (stopped())
                        return;
                    const qsizetype i = &t - base;
                    const QByteArray& name = names[done + i];
                    // A file of its row's identity holds what the row shows.
                    const auto kept = shown.constFind(name);
                    if (kept != shown.constEnd() &&
                        identidadeDe(Trabalho::caminhoDe(root, name)) == *kept)
                        return;
                    LeituraDgr leitura;
                    t = lerTrabalho(root, name, contents.isEmpty() ? nullptr : &leitura);
                    keepRead(i, leitura);
                });
            }
            done += int(part.size());
            if (!contents.isEmpty()) {
                QList<FolderCache::Row> put;
                QList<QByteArray> removed;
                for (qsizetype i = 0; i < part.size(); ++i) {
                    const Trabalho& t = part[i];
                    if (t.nomeNativo().isEmpty())
                        continue;
                    if (contents[i].isEmpty())
                        removed.append(t.nomeNativo());
                    else
                        put.append({t.nomeNativo(), t.identidade(), std::move(contents[i])});
                }
                contents = {};
                keep(std::move(put), std::move(removed));
            }
            if (fromCache)
                part.removeIf([](const Trabalho& t) { return t.nomeNativo().isEmpty(); });
            pending.append(std::move(part));
            // The first rows show at once, then the rest in time slices.
            if (!first && done < total && sinceLast.elapsed() < kMsBetweenBatches)
                continue;
            if (fromCache)
                deliver(generation, [this, done, total, read = std::exchange(pending, {})] {
                    if (!read.isEmpty())
                        emit changes(read, {});
                    emit progress(done, total);
                });
            else
                deliver(generation,
                        [this, generation,
                         pending = std::make_shared<QList<Trabalho>>(std::exchange(pending, {})),
                         done, total] { handOver(generation, pending, 0, done, total); });
            sinceLast.restart();
        }
        writer.waitForDone();
        auto handed = std::make_shared<std::unique_ptr<FolderInotify>>(std::move(watch));
        deliver(generation, [this, failures, handed] {
            m_thread->wait();
            delete m_thread;
            m_thread = nullptr;
            m_watch = std::move(*handed);
            emit finished(failures);
        });
    });
    m_thread->setObjectName(QStringLiteral("quadro-leitura"));
    m_thread->start();
}

std::unique_ptr<FolderInotify> FolderLoader::takeWatch()
{
    if (m_early)
        return m_early->takeWatch();
    return std::move(m_watch);
}

void FolderLoader::cancel()
{
    // Its batches on their way are dropped with it.
    m_early.reset();
    if (!m_thread)
        return;
    *m_stop = true;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    // Batches already on their way belong to the stopped load.
    ++m_generation;
    m_steps.clear();
    m_pacer.stop();
}
