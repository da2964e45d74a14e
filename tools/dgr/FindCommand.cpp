#include "tools/common/Busca.h"
#include "tools/common/Output.h"
#include "tools/common/Trabalho.h"
#include "tools/common/VisibleText.h"
#include "tools/dgr/Commands.h"
#include "tools/dgr/CommandSupport.h"
#include "tools/dgr/Diagnostics.h"

#include "platform/runtime/NativeNames.h"

namespace {

class FindCommand : public Command {
public:
    FindCommand()
        : Command(
              QStringLiteral("find"),
              QStringLiteral("Procura palavras nos arquivos, sem distinguir maiúsculas nem "
                             "acentos."),
              QStringLiteral("[opções] TEXTO PASTA..."),
              QStringLiteral(
                  "Procura TEXTO nos arquivos de clientes (.DGR) das pastas, pela mesma regra\n"
                  "da busca do tipolux-quadro: um arquivo é achado quando cada palavra de\n"
                  "TEXTO aparece em algum dos 25 campos ou no nome do arquivo, em qualquer\n"
                  "ordem, sem distinguir maiúsculas de minúsculas nem letras acentuadas\n"
                  "(\"joao silva\" acha \"João da Silva\"); uma palavra de algarismos acha o\n"
                  "telefone com qualquer pontuação (\"987654321\" acha \"(21) 98765-4321\").\n"
                  "Mostra uma linha por campo onde há uma das palavras: arquivo, campo e texto;\n"
                  "um arquivo achado só pelo nome aparece com o campo \"arquivo\"."),
              2)
    {
        addRecursiveOption(QStringLiteral("Procura também nas subpastas."));
        parser().addPositionalArgument(
            QStringLiteral("texto"), QStringLiteral("O texto procurado."), QStringLiteral("TEXTO"));
        addFolderArguments();
    }

protected:
    int execute(Environment& environment) override
    {
        Diagnostics& diagnostics = environment.diagnostics;
        const QStringList argumentos = parser().positionalArguments();
        const Busca busca(argumentos.first());
        if (busca.vazia())
            return usageError(QStringLiteral("o texto procurado está vazio."), diagnostics);

        Output output(environment.standardOutput);
        qint64 encontrados = 0;
        walkFolders(
            argumentos.mid(1), recursive(), !environment.outputIsTerminal,
            [&](const QByteArray& caminho) {
                const auto leitura = readForCommand(caminho, diagnostics);
                if (!leitura || leitura->estado != EstadoDoArquivo::Registro)
                    return;
                // Found by its own name, not by the folders it lies in.
                const qsizetype barra = caminho.lastIndexOf('/');
                const Trabalho trabalho(caminho.left(barra + 1), caminho.mid(barra + 1), *leitura);
                if (!busca.acha(trabalho))
                    return;
                const QString arquivo = visibleName(NativeNames::decode(caminho));
                bool algumCampo = false;
                for (int i = 0; i < kNumeroSlots; ++i) {
                    const QString texto = trabalho.campo(i);
                    if (!busca.achaEm(texto))
                        continue;
                    output.line(arquivo + QStringLiteral(": ") + QLatin1String(kSlots[i].nome) +
                                QStringLiteral(": ") + visibleText(texto));
                    algumCampo = true;
                }
                if (!algumCampo)
                    output.line(arquivo + QStringLiteral(": arquivo: ") + arquivo);
                ++encontrados;
            },
            diagnostics);
        if (encontrados == 0)
            diagnostics.note(QStringLiteral("nenhum arquivo contém \"%1\".")
                                 .arg(visibleText(argumentos.first())));
        return finish(output, diagnostics);
    }
};

} // namespace

std::unique_ptr<Command> makeFindCommand()
{
    return std::make_unique<FindCommand>();
}
