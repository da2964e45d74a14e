#include "ApoioDosComandos.h"
#include "CodigosDeSaida.h"
#include "Comandos.h"
#include "Conferencia.h"
#include "Diagnostico.h"
#include "Falhas.h"
#include "LinhaDeComando.h"
#include "MotivoDeFalha.h"
#include "Saida.h"
#include "TextoVisivel.h"

#include <QFile>

int comandoCheck(Ambiente& ambiente)
{
    LinhaDeComando linha(
        QStringLiteral("check"), QStringLiteral("[opções] ARQUIVO..."),
        QStringLiteral(
            "Confere cada arquivo de cliente (.DGR) e diz se está vazio, íntegro,\n"
            "danificado (de 1 a 1211 bytes), maior que um registro (mais de 1212 bytes)\n"
            "ou com um campo que diz ter mais caracteres do que cabem nele.\n"
            "Sai com 0 só quando todos estão íntegros ou vazios."));
    linha.parser().addPositionalArgument(QStringLiteral("arquivos"),
                                         QStringLiteral("Os arquivos .DGR a conferir."),
                                         QStringLiteral("ARQUIVO..."));
    Saida saida(ambiente.saidaPadrao);
    if (const auto fim = linha.analisar(ambiente.argumentos, 1, saida, ambiente.diagnostico))
        return *fim;

    bool todosAceitos = true;
    for (const QString& arquivo : linha.parser().positionalArguments()) {
        try {
            const Veredito veredito = conferir(lerDgr(QFile::encodeName(arquivo).constData()));
            saida.linha(textoVisivel(arquivo) + QStringLiteral(": ") + veredito.texto);
            todosAceitos = todosAceitos && veredito.aceito;
        } catch (const EInOutError& e) {
            ambiente.diagnostico.falha(arquivo, motivoDeFalha(e.errorCode()));
        }
    }
    const int codigo = encerrar(saida, ambiente.diagnostico);
    return todosAceitos ? codigo : kFalhou;
}
