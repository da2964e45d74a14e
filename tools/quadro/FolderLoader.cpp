#include "tools/quadro/CarregadorDePasta.h"

#include "platform/runtime/NativeNames.h"
#include "tools/common/FailureReason.h"
#include "tools/common/FolderWalk.h"
#include "tools/common/VisibleText.h"

#include <QtConcurrent/QtConcurrentMap>
#include <QThread>

namespace {

constexpr int kLinhasPorLote = 256;

} // namespace

CarregadorDePasta::CarregadorDePasta(QObject* parent) : QObject(parent) {}

CarregadorDePasta::~CarregadorDePasta()
{
    cancelar();
}

QList<QByteArray> CarregadorDePasta::listar(const QString& pasta, bool recursivo,
                                            QStringList& falhas)
{
    QList<QByteArray> caminhos;
    FolderWalk walk;
    walk.recursive = recursivo;
    walk.file = [&](const QByteArray& caminho) { caminhos.append(caminho); };
    walk.failure = [&](const QByteArray& caminho, int erro) {
        falhas.append(visibleName(NativeNames::decode(caminho)) + QStringLiteral(": ") +
                      failureReason(erro));
    };
    walk.run(pasta);
    return caminhos;
}

void CarregadorDePasta::entregar(quint64 geracao, const std::function<void()>& passo)
{
    QMetaObject::invokeMethod(
        this,
        [this, geracao, passo] {
            if (geracao == m_geracao)
                passo();
        },
        Qt::QueuedConnection);
}

void CarregadorDePasta::carregar(const QString& pasta, bool recursivo)
{
    cancelar();
    const quint64 geracao = ++m_geracao;
    auto parar = std::make_shared<std::atomic_bool>(false);
    m_parar = parar;
    m_thread = QThread::create([this, pasta, recursivo, geracao, parar] {
        QStringList falhas;
        const QList<QByteArray> caminhos = listar(pasta, recursivo, falhas);
        const QByteArray raiz = NativeNames::encode(pasta);
        const int total = int(caminhos.size());
        entregar(geracao, [this, total] { emit progresso(0, total); });
        // Each batch is read by as many threads as there are cores: folding
        // the texts for the search costs more than reading the file.
        const auto ler = [&raiz](const QByteArray& caminho) { return lerTrabalho(caminho, raiz); };
        for (int inicio = 0; inicio < total && !*parar; inicio += kLinhasPorLote) {
            const QList<QByteArray> parte = caminhos.mid(inicio, kLinhasPorLote);
            QList<Trabalho> trabalhos = QtConcurrent::blockingMapped<QList<Trabalho>>(parte, ler);
            const int lidos = inicio + int(parte.size());
            entregar(geracao, [this, trabalhos = std::move(trabalhos), lidos, total] {
                emit lote(trabalhos);
                emit progresso(lidos, total);
            });
        }
        entregar(geracao, [this, falhas] {
            m_thread->wait();
            delete m_thread;
            m_thread = nullptr;
            emit terminou(falhas);
        });
    });
    m_thread->start();
}

void CarregadorDePasta::cancelar()
{
    if (!m_thread)
        return;
    *m_parar = true;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    // Batches already on their way belong to the stopped load.
    ++m_geracao;
}
