#include "tools/quadro/FolderLoader.h"

#include "platform/runtime/NativeNames.h"
#include "tools/common/FailureReason.h"
#include "tools/common/FolderWalk.h"
#include "tools/common/VisibleText.h"

#include <QtConcurrent/QtConcurrentMap>
#include <QThread>

namespace {

constexpr int kRowsPerBatch = 256;

} // namespace

FolderLoader::FolderLoader(QObject* parent) : QObject(parent) {}

FolderLoader::~FolderLoader()
{
    cancel();
}

QList<QByteArray> FolderLoader::list(const QString& folder, bool recursive, QStringList& failures,
                                     QList<QByteArray>* folders)
{
    QList<QByteArray> paths;
    FolderWalk walk;
    walk.recursive = recursive;
    walk.file = [&](const QByteArray& path) { paths.append(path); };
    walk.failure = [&](const QByteArray& path, int error) {
        failures.append(visibleName(NativeNames::decode(path)) + QStringLiteral(": ") +
                        failureReason(error));
    };
    if (folders)
        walk.folder = [folders](const QByteArray& path) { folders->append(path); };
    walk.run(folder);
    return paths;
}

void FolderLoader::deliver(quint64 generation, const std::function<void()>& passo)
{
    QMetaObject::invokeMethod(
        this,
        [this, generation, passo] {
            if (generation == m_generation)
                passo();
        },
        Qt::QueuedConnection);
}

void FolderLoader::load(const QString& folder, bool recursive)
{
    cancel();
    const quint64 generation = ++m_generation;
    auto stop = std::make_shared<std::atomic_bool>(false);
    m_stop = stop;
    m_thread = QThread::create([this, folder, recursive, generation, stop] {
        QStringList failures;
        const QList<QByteArray> paths = list(folder, recursive, failures);
        const QByteArray raiz = NativeNames::encode(folder);
        const int total = int(paths.size());
        deliver(generation, [this, total] { emit progress(0, total); });
        // Each batch is read by as many threads as there are cores: folding
        // the texts for the search costs more than reading the file.
        const auto ler = [&raiz](const QByteArray& path) { return lerTrabalho(path, raiz); };
        for (int inicio = 0; inicio < total && !*stop; inicio += kRowsPerBatch) {
            const QList<QByteArray> parte = paths.mid(inicio, kRowsPerBatch);
            QList<Trabalho> trabalhos = QtConcurrent::blockingMapped<QList<Trabalho>>(parte, ler);
            const int lidos = inicio + int(parte.size());
            deliver(generation, [this, trabalhos = std::move(trabalhos), lidos, total] {
                emit batch(trabalhos);
                emit progress(lidos, total);
            });
        }
        deliver(generation, [this, failures] {
            m_thread->wait();
            delete m_thread;
            m_thread = nullptr;
            emit finished(failures);
        });
    });
    m_thread->start();
}

void FolderLoader::cancel()
{
    if (!m_thread)
        return;
    *m_stop = true;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    // Batches already on their way belong to the stopped load.
    ++m_generation;
}
