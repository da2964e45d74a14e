#include "tools/quadro/SeguidorDePasta.h"

#include "platform/runtime/NativeNames.h"
#include "tools/quadro/CarregadorDePasta.h"
#include "tools/quadro/ModeloTrabalhos.h"

#include <QDirIterator>
#include <QSet>

namespace {

// Changes come in bursts (a save is a create, a write and a rename); they are
// gathered for this long and then compared once.
constexpr int kEsperaMs = 100;

} // namespace

SeguidorDePasta::SeguidorDePasta(ModeloTrabalhos* modelo, QObject* parent)
    : QObject(parent), m_modelo(modelo)
{
    m_espera.setSingleShot(true);
    m_espera.setInterval(kEsperaMs);
    connect(&m_espera, &QTimer::timeout, this, &SeguidorDePasta::comparar);
    connect(&m_vigia, &QFileSystemWatcher::directoryChanged, &m_espera,
            qOverload<>(&QTimer::start));
    connect(&m_vigia, &QFileSystemWatcher::fileChanged, &m_espera, qOverload<>(&QTimer::start));
}

void SeguidorDePasta::seguir(const QString& pasta, bool recursivo)
{
    parar();
    m_pasta = pasta;
    m_recursivo = recursivo;
    m_ativo = true;
    comparar();
}

void SeguidorDePasta::parar()
{
    m_ativo = false;
    m_espera.stop();
    const QStringList vigiados = m_vigia.files() + m_vigia.directories();
    if (!vigiados.isEmpty())
        m_vigia.removePaths(vigiados);
}

void SeguidorDePasta::comparar()
{
    if (!m_ativo)
        return;
    QStringList falhas;
    const QList<QByteArray> caminhos = CarregadorDePasta::listar(m_pasta, m_recursivo, falhas);
    const QByteArray raiz = NativeNames::encode(m_pasta);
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

    QStringList pastas{m_pasta};
    if (m_recursivo) {
        QDirIterator subpastas(m_pasta, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                               QDirIterator::Subdirectories);
        while (subpastas.hasNext())
            pastas.append(subpastas.next());
    }
    QStringList arquivos;
    if (caminhos.size() <= kMaximoDeArquivosVigiados) {
        for (const QByteArray& caminho : caminhos) {
            // The watcher takes names in the locale's encoding only.
            const QString nome = NativeNames::decode(caminho);
            if (!NativeNames::hasForeignBytes(nome))
                arquivos.append(nome);
        }
    }
    vigiar(pastas, arquivos);
    if (mudou)
        emit atualizado();
}

void SeguidorDePasta::vigiar(const QStringList& pastas, const QStringList& arquivos)
{
    // A file replaced by a rename drops out of the watch with its old inode;
    // adding every name again picks up the new one.
    const QStringList arquivosVigiados = m_vigia.files();
    const QSet<QString> jaVigiados(arquivosVigiados.cbegin(), arquivosVigiados.cend());
    QStringList novos;
    for (const QString& nome : arquivos) {
        if (!jaVigiados.contains(nome))
            novos.append(nome);
    }
    const QStringList pastasVigiadas = m_vigia.directories();
    for (const QString& pasta : pastas) {
        if (!pastasVigiadas.contains(pasta))
            novos.append(pasta);
    }
    if (!novos.isEmpty())
        m_vigia.addPaths(novos);
}
