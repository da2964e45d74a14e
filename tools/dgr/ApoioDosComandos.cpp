#include "tools/dgr/ApoioDosComandos.h"

#include "platform/runtime/NativeNames.h"
#include "tools/dgr/CodigosDeSaida.h"
#include "tools/dgr/Diagnostico.h"
#include "tools/dgr/PercursoDePastas.h"
#include "tools/dgr/Progresso.h"
#include "tools/dgr/Saida.h"

#include <cstring>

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
    } catch (const FalhaDeLeitura& e) {
        diagnostico.falha(NativeNames::decode(caminhoNativo), e.motivo());
        return std::nullopt;
    }
}

void percorrerPastas(const QStringList& pastas, bool recursivo, bool comProgresso,
                     const std::function<void(const QByteArray&)>& visitar,
                     Diagnostico& diagnostico)
{
    Progresso progresso(diagnostico, comProgresso);
    const auto contarEVisitar = [&](const QByteArray& caminho) {
        progresso.avancar();
        visitar(caminho);
    };
    for (const QString& pasta : pastas)
        percorrerPasta(pasta, recursivo, contarEVisitar, diagnostico);
}

int indiceDoSlot(const char* nome)
{
    for (int i = 0; i < kNumeroSlots; ++i) {
        if (std::strcmp(kSlots[i].nome, nome) == 0)
            return i;
    }
    Q_UNREACHABLE();
}

int encerrar(Saida& saida, Diagnostico& diagnostico)
{
    if (!saida.descarregar())
        diagnostico.erro(
            QStringLiteral("não foi possível escrever a saída: %1").arg(saida.motivo()));
    return diagnostico.houveFalha() ? kFalhou : kSucesso;
}
