#include "tools/dgr/ApoioDosComandos.h"

#include "platform/runtime/NativeNames.h"
#include "tools/common/FailureReason.h"
#include "tools/common/FolderWalk.h"
#include "tools/common/Output.h"
#include "tools/dgr/CodigosDeSaida.h"
#include "tools/dgr/Diagnostico.h"
#include "tools/dgr/Progresso.h"

std::optional<LeituraDgr> lerParaUso(const QByteArray& caminhoNativo, Diagnostico& diagnostico)
{
    try {
        LeituraDgr leitura = lerDgr(caminhoNativo.constData());
        if (leitura.estado == LeituraDgr::Estado::Danificado) {
            diagnostico.falha(NativeNames::decode(caminhoNativo),
                              QStringLiteral("arquivo danificado: %1 bytes, um registro tem %2")
                                  .arg(leitura.tamanho)
                                  .arg(kTamanhoRegistro));
            return std::nullopt;
        }
        return leitura;
    } catch (const ReadFailure& e) {
        diagnostico.falha(NativeNames::decode(caminhoNativo), e.reason());
        return std::nullopt;
    }
}

void percorrerPastas(const QStringList& pastas, bool recursivo, bool comProgresso,
                     const std::function<void(const QByteArray&)>& visitar,
                     Diagnostico& diagnostico)
{
    Progresso progresso(diagnostico, comProgresso);
    FolderWalk walk;
    walk.recursive = recursivo;
    walk.file = [&](const QByteArray& caminho) {
        progresso.avancar();
        visitar(caminho);
    };
    walk.failure = [&](const QByteArray& pasta, int erro) {
        diagnostico.falha(NativeNames::decode(pasta), failureReason(erro));
    };
    for (const QString& pasta : pastas)
        walk.run(pasta);
}

int encerrar(Output& saida, Diagnostico& diagnostico)
{
    if (!saida.flush())
        diagnostico.erro(
            QStringLiteral("não foi possível escrever a saída: %1").arg(saida.reason()));
    return diagnostico.houveFalha() ? kFalhou : kSucesso;
}
