#include "tools/quadro/FolderWatcher.h"

#include "platform/runtime/NativeNames.h"
#include "tools/quadro/FolderFollower.h"
#include "tools/quadro/ModeloTrabalhos.h"

#include <QThread>

FolderWatcher::FolderWatcher(ModeloTrabalhos* modelo, QObject* parent)
    : QObject(parent), m_modelo(modelo)
{
}

FolderWatcher::~FolderWatcher()
{
    // Said to nobody: whoever listens may be going away itself, as the
    // board's window does around its watcher.
    endThread();
}

void FolderWatcher::follow(const QString& folder, bool recursive,
                           std::unique_ptr<FolderInotify> watch)
{
    stop();
    // What the rows were read as: the follower reads again only what differs.
    QHash<QByteArray, FolderFollower::Known> known;
    known.reserve(m_modelo->rowCount());
    for (const Trabalho& t : m_modelo->trabalhos())
        known.insert(t.nomeNativo(), {t.identidade(), 0});

    m_stop = std::make_shared<std::atomic_bool>(false);
    auto* follower = new FolderFollower(NativeNames::encode(folder), recursive, std::move(known),
                                        m_stop, std::move(watch));
    follower->keepIn(FolderCache::directoryOf());
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("quadro-acompanhamento"));
    follower->moveToThread(m_thread);
    connect(m_thread, &QThread::started, follower, &FolderFollower::start);
    connect(m_thread, &QThread::finished, follower, &QObject::deleteLater);

    m_receiver = new QObject(this);
    connect(follower, &FolderFollower::changes, m_receiver,
            [this](const QList<Trabalho>& read, const QList<QByteArray>& gone) {
                m_modelo->apply(read, gone);
            });
    connect(follower, &FolderFollower::situation, m_receiver, [this](const QString& text) {
        m_situation = text;
        emit situationChanged(text);
    });
    connect(follower, &FolderFollower::lookedAtAll, m_receiver, [this] { emit lookedAtAll(); });
    m_thread->start();
}

void FolderWatcher::stop()
{
    if (!endThread())
        return;
    if (!m_situation.isEmpty()) {
        m_situation.clear();
        emit situationChanged({});
    }
}

bool FolderWatcher::endThread()
{
    if (!m_thread)
        return false;
    *m_stop = true;
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    delete m_receiver;
    m_receiver = nullptr;
    return true;
}
