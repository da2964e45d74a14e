#include "tools/common/AccentFolding.h"
#include "tools/common/Output.h"
#include "tools/common/VisibleText.h"
#include "tools/dgr/ApoioDosComandos.h"
#include "tools/dgr/Comandos.h"
#include "tools/dgr/Diagnostico.h"
#include "tools/dgr/LinhaDeComando.h"

#include "platform/runtime/NativeNames.h"

int comandoFind(Ambiente& ambiente)
{
    LinhaDeComando linha(
        QStringLiteral("find"), QStringLiteral("[opções] TEXTO PASTA..."),
        QStringLiteral(
            "Procura TEXTO nos campos dos arquivos de clientes (.DGR) das pastas, sem\n"
            "distinguir maiúsculas de minúsculas nem letras acentuadas (\"joao\" acha\n"
            "\"João\"). Mostra uma linha por campo encontrado: arquivo, campo e texto."));
    const QCommandLineOption recursivo(
        QStringList{QStringLiteral("r"), QStringLiteral("recursive")},
        QStringLiteral("Procura também nas subpastas."));
    linha.parser().addOption(recursivo);
    linha.parser().addPositionalArgument(
        QStringLiteral("texto"), QStringLiteral("O texto procurado."), QStringLiteral("TEXTO"));
    linha.parser().addPositionalArgument(QStringLiteral("pastas"),
                                         QStringLiteral("As pastas com os arquivos .DGR."),
                                         QStringLiteral("PASTA..."));
    Output saida(ambiente.saidaPadrao);
    if (const auto fim = linha.analisar(ambiente.argumentos, 2, saida, ambiente.diagnostico))
        return *fim;

    const QStringList argumentos = linha.parser().positionalArguments();
    const QString procurado = foldAccentsAndCase(argumentos.first());
    if (procurado.isEmpty())
        return linha.usoIncorreto(QStringLiteral("o texto procurado está vazio."),
                                  ambiente.diagnostico);

    qint64 encontrados = 0;
    percorrerPastas(
        argumentos.mid(1), linha.parser().isSet(recursivo), !ambiente.saidaNoTerminal,
        [&](const QByteArray& caminho) {
            const auto leitura = lerParaUso(caminho, ambiente.diagnostico);
            if (!leitura || leitura->estado != LeituraDgr::Estado::Registro)
                return;
            bool achou = false;
            for (int i = 0; i < kNumeroSlots; ++i) {
                const QString texto = textoDoSlot(leitura->registro, i);
                if (!foldAccentsAndCase(texto).contains(procurado))
                    continue;
                saida.line(visibleName(NativeNames::decode(caminho)) + QStringLiteral(": ") +
                           QLatin1String(kSlots[i].nome) + QStringLiteral(": ") +
                           visibleText(texto));
                achou = true;
            }
            encontrados += achou;
        },
        ambiente.diagnostico);
    if (encontrados == 0)
        ambiente.diagnostico.nota(
            QStringLiteral("nenhum arquivo contém \"%1\".").arg(visibleText(argumentos.first())));
    return encerrar(saida, ambiente.diagnostico);
}
