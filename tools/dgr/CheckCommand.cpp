#include "tools/common/Output.h"
#include "tools/common/VisibleText.h"
#include "tools/dgr/ApoioDosComandos.h"
#include "tools/dgr/CodigosDeSaida.h"
#include "tools/dgr/Comandos.h"
#include "tools/dgr/Conferencia.h"
#include "tools/dgr/Diagnostico.h"
#include "tools/dgr/LinhaDeComando.h"

#include "platform/runtime/NativeNames.h"

int comandoCheck(Ambiente& ambiente)
{
    LinhaDeComando linha(
        QStringLiteral("check"), QStringLiteral("[opções] ARQUIVO..."),
        QStringLiteral(
            "Confere cada arquivo de cliente (.DGR) e diz se está vazio, íntegro,\n"
            "danificado (de 1 a 1211 bytes) ou com um campo que diz ter mais caracteres\n"
            "do que cabem nele. Um arquivo maior que um registro (mais de 1212 bytes) é\n"
            "lido pelos primeiros 1212; check diz quantos bytes a mais uma gravação\n"
            "descartará. Pipes, dispositivos e pastas não são arquivos de clientes.\n"
            "Sai com 0 só quando todos estão íntegros ou vazios."));
    linha.parser().addPositionalArgument(QStringLiteral("arquivos"),
                                         QStringLiteral("Os arquivos .DGR a conferir."),
                                         QStringLiteral("ARQUIVO..."));
    Output saida(ambiente.saidaPadrao);
    if (const auto fim = linha.analisar(ambiente.argumentos, 1, saida, ambiente.diagnostico))
        return *fim;

    bool todosAceitos = true;
    for (const QString& arquivo : linha.parser().positionalArguments()) {
        try {
            const Veredito veredito = conferir(lerDgr(NativeNames::encode(arquivo).constData()));
            saida.line(visibleName(arquivo) + QStringLiteral(": ") + veredito.texto);
            todosAceitos = todosAceitos && veredito.aceito;
        } catch (const ReadFailure& e) {
            ambiente.diagnostico.falha(arquivo, e.reason());
        }
    }
    const int codigo = encerrar(saida, ambiente.diagnostico);
    return todosAceitos ? codigo : kFalhou;
}
