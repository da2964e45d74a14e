#include "tools/quadro/FolderWatcher.h"

#include "platform/runtime/NativeNames.h"
#include "tools/quadro/FolderLoader.h"
#include "tools/quadro/ModeloTrabalhos.h"

#include <QSet>

namespace {

// Changes come in bursts (a save is a create, a write and a rename); they are
// gathered for this long and then compared once.
constexpr int kDelayMs = 100;

} // namespace

FolderWatcher::FolderWatcher(ModeloTrabalhos* modelo, QObject* parent)
    : QObject(parent), m_modelo(modelo)
{
    m_delay.setSingleShot(true);
    m_delay.setInterval(kDelayMs);
    connect(&m_delay, &QTimer::timeout, this, &FolderWatcher::compare);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_delay,
            qOverload<>(&QTimer::start));
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_delay, qOverload<>(&QTimer::start));
}

void FolderWatcher::follow(const QString& folder, bool recursive)
{
    stop();
    m_folder = folder;
    m_recursive = recursive;
    m_active = true;
    compare();
}

void FolderWatcher::stop()
{
    m_active = false;
    m_delay.stop();
    const QStringList watched = m_watcher.files() + m_watcher.directories();
    if (!watched.isEmpty())
        m_watcher.removePaths(watched);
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

    // The watcher takes names in the locale's encoding only: a folder or file
    // whose name is not UTF-8 is compared again after the others' changes.
    QStringList pastas;
    for (const QByteArray& pasta : subpastas) {
        const QString nome = NativeNames::decode(pasta);
        if (!NativeNames::hasForeignBytes(nome))
            pastas.append(nome);
    }
    QStringList arquivos;
    if (caminhos.size() <= kMaxWatchedFiles) {
        for (const QByteArray& caminho : caminhos) {
            const QString nome = NativeNames::decode(caminho);
            if (!NativeNames::hasForeignBytes(nome))
                arquivos.append(nome);
        }
    }
    watch(pastas, arquivos);
    if (mudou)
        emit updated();
}

void FolderWatcher::watch(const QStringList& folders, const QStringList& files)
{
    // A file replaced by a rename drops out of the watch with its old inode;
    // adding every name again picks up the new one.
    const QStringList watchedFiles = m_watcher.files();
    const QSet<QString> alreadyWatched(watchedFiles.cbegin(), watchedFiles.cend());
    QStringList added;
    for (const QString& name : files) {
        if (!alreadyWatched.contains(name))
            added.append(name);
    }
    const QStringList watchedFolders = m_watcher.directories();
    for (const QString& folder : folders) {
        if (!watchedFolders.contains(folder))
            added.append(folder);
    }
    if (!added.isEmpty())
        m_watcher.addPaths(added);
}
