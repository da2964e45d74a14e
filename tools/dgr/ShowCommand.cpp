#include "tools/common/Output.h"
#include "tools/common/VisibleText.h"
#include "tools/dgr/ApoioDosComandos.h"
#include "tools/dgr/Comandos.h"
#include "tools/dgr/Json.h"
#include "tools/dgr/LinhaDeComando.h"

#include "platform/runtime/NativeNames.h"

namespace {

void mostrarTexto(Output& saida, const QString& arquivo, const LeituraDgr& leitura)
{
    saida.line(QStringLiteral("Arquivo: ") + visibleName(arquivo));
    if (leitura.estado == LeituraDgr::Estado::Vazio) {
        saida.line(QStringLiteral("(vazio: o arquivo não guarda nenhum registro)"));
        return;
    }
    for (int i = 0; i < kNumeroSlots; ++i)
        saida.line(QLatin1String(kSlots[i].nome) + QStringLiteral(": ") +
                   visibleText(textoDoSlot(leitura.registro, i)));
}

void mostrarJson(Output& saida, const QString& arquivo, const LeituraDgr& leitura)
{
    const bool vazio = leitura.estado == LeituraDgr::Estado::Vazio;
    saida.append(QByteArrayView("{\"file\": "));
    // The name as a person reads it, the bytes that are not UTF-8 as
    // Windows-1252: JSON strings hold Unicode text, and this output is read by
    // people and their scripts rather than fed back to the system.
    saida.append(Json::texto(NativeNames::readable(arquivo)));
    for (int i = 0; i < kNumeroSlots; ++i) {
        saida.append(QByteArrayView(", \""));
        saida.append(QByteArrayView(kSlots[i].nome));
        saida.append(QByteArrayView("\": "));
        saida.append(Json::texto(vazio ? QString() : textoDoSlot(leitura.registro, i)));
    }
    saida.append(vazio ? QByteArrayView(", \"empty\": true}\n")
                       : QByteArrayView(", \"empty\": false}\n"));
}

} // namespace

int comandoShow(Ambiente& ambiente)
{
    LinhaDeComando linha(
        QStringLiteral("show"), QStringLiteral("[opções] ARQUIVO..."),
        QStringLiteral("Mostra os 25 campos de cada arquivo de cliente (.DGR), um por linha,\n"
                       "na forma \"Campo: texto\". Um arquivo vazio não guarda nenhum registro."));
    const QCommandLineOption json(
        QStringLiteral("json"),
        QStringLiteral("Mostra um objeto JSON por arquivo, um por linha, com \"file\",\n"
                       "os 25 campos e \"empty\"."));
    linha.parser().addOption(json);
    linha.parser().addPositionalArgument(QStringLiteral("arquivos"),
                                         QStringLiteral("Os arquivos .DGR a mostrar."),
                                         QStringLiteral("ARQUIVO..."));
    Output saida(ambiente.saidaPadrao);
    if (const auto fim = linha.analisar(ambiente.argumentos, 1, saida, ambiente.diagnostico))
        return *fim;

    const bool emJson = linha.parser().isSet(json);
    bool primeiro = true;
    for (const QString& arquivo : linha.parser().positionalArguments()) {
        const auto leitura = lerParaUso(NativeNames::encode(arquivo), ambiente.diagnostico);
        if (!leitura)
            continue;
        if (emJson) {
            mostrarJson(saida, arquivo, *leitura);
        } else {
            if (!primeiro)
                saida.line(QString());
            mostrarTexto(saida, arquivo, *leitura);
        }
        primeiro = false;
    }
    return encerrar(saida, ambiente.diagnostico);
}
