#include "tools/quadro/FolderWatcher.h"

#include "platform/runtime/NativeNames.h"
#include "tools/quadro/FolderLoader.h"
#include "tools/quadro/ModeloTrabalhos.h"

#include <QSet>

#include <cerrno>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Changes come in bursts (a save is a create, a write and a rename); they are
// gathered for this long and then compared once.
constexpr int kDelayMs = 100;

// A folder's own changes and those of the files in it: a name created,
// removed or renamed, a file written or its mode changed.
constexpr uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY |
                                   IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF |
                                   IN_ONLYDIR;

} // namespace

FolderWatcher::FolderWatcher(ModeloTrabalhos* modelo, QObject* parent)
    : QObject(parent), m_modelo(modelo)
{
    m_delay.setSingleShot(true);
    m_delay.setInterval(kDelayMs);
    connect(&m_delay, &QTimer::timeout, this, &FolderWatcher::compare);
}

void FolderWatcher::follow(const QString& folder, bool recursive)
{
    stop();
    m_folder = folder;
    m_recursive = recursive;
    m_active = true;
    m_inotify = std::make_unique<FileDescriptor>(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (m_inotify->fd() >= 0) {
        m_events = std::make_unique<QSocketNotifier>(m_inotify->fd(), QSocketNotifier::Read);
        connect(m_events.get(), &QSocketNotifier::activated, this, &FolderWatcher::takeEvents);
    }
    compare();
}

void FolderWatcher::stop()
{
    m_active = false;
    m_delay.stop();
    m_events.reset();
    m_inotify.reset();
}

void FolderWatcher::takeEvents()
{
    // What changed is found by the comparison; the events only say when.
    alignas(inotify_event) char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(m_inotify->fd(), buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
    }
    m_delay.start();
}

void FolderWatcher::compare()
{
    if (!m_active)
        return;
    QStringList falhas;
    QList<QByteArray> subpastas;
    const QList<QByteArray> caminhos =
        FolderLoader::list(m_folder, m_recursive, falhas, &subpastas);
    const QByteArray raiz = NativeNames::encode(m_folder);
    bool mudou = false;

    QSet<QByteArray> presentes;
    presentes.reserve(caminhos.size());
    for (const QByteArray& caminho : caminhos) {
        presentes.insert(caminho);
        const int linha = m_modelo->linhaDe(caminho);
        if (linha >= 0 && identidadeDe(caminho) == m_modelo->trabalho(linha).identidade)
            continue;
        m_modelo->atualizar(lerTrabalho(caminho, raiz));
        mudou = true;
    }
    QList<QByteArray> sumidos;
    for (const Trabalho& t : m_modelo->trabalhos()) {
        if (!presentes.contains(t.caminho))
            sumidos.append(t.caminho);
    }
    for (const QByteArray& caminho : sumidos)
        m_modelo->remover(caminho);
    mudou = mudou || !sumidos.isEmpty();

    // A folder already watched keeps its watch; one made since gets its own.
    if (m_inotify && m_inotify->fd() >= 0) {
        for (const QByteArray& pasta : subpastas)
            ::inotify_add_watch(m_inotify->fd(), pasta.constData(), kFolderEvents);
    }
    if (mudou)
        emit updated();
}
