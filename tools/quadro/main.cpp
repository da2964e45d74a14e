#include "platform/runtime/CommandLine.h"
#include "platform/runtime/NativeNames.h"
#include "tools/quadro/AplicacaoQuadro.h"
#include "tools/quadro/JanelaQuadro.h"

#include <QApplication>
#include <QDir>
#include <QSettings>

#include <malloc.h>
#include <optional>

namespace {

const CommandLine::Program kQuadro = {
    "tipolux-quadro",
    "Uso: tipolux-quadro [opções do Qt] [--] [PASTA]\n"
    "O quadro de trabalhos do Tipolux: todos os arquivos de clientes (.DGR) de uma\n"
    "pasta numa tabela, com busca, os próximos trabalhos e os arquivos com problema.\n"
    "\n"
    "Sem PASTA, abre a última pasta usada.\n"
    "\n"
    "Opções:\n"
    "  -h, --help     Mostra esta ajuda.\n"
    "  -v, --version  Mostra a versão do programa.\n"
    "  --             O que vem depois é nome de pasta, também um nome que\n"
    "                 começa com \"-\".\n"
    "\n"
    "As opções do Qt (-platform, -style, -reverse, -display...) valem antes de \"--\".\n",
    "só uma pasta de cada vez; foram dadas"};

} // namespace

int main(int argc, char** argv)
{
    CommandLine commandLine(kQuadro, argc, argv);
    if (const std::optional<int> answered = commandLine.answerOwnOption())
        return *answered;
    // A wrong command line is refused before the toolkit starts where it
    // could take nothing of it, so also where there is no display.
    if (!commandLine.offersToolkitOptions() && !commandLine.readName())
        return CommandLine::kUsageError;
    // A folder's rows come in lists of thousands, each let go once the next
    // is in place. Left to itself the allocator serves such lists from its
    // pools once the first one is given back, and what they leave there
    // stays resident: 1.4 MB more at 50,000 files. Served and returned
    // straight to the system, their memory goes when they do.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    QApplication aplicacao(commandLine.toolkitArgc(), commandLine.toolkitArgv());
    if (!commandLine.readName())
        return CommandLine::kUsageError;
    configurarAplicacaoQuadro();

    // The name comes decoded from the system's bytes, so that a folder whose
    // name is not UTF-8 is still reached.
    QString pasta = commandLine.name().value_or(QString());
    if (pasta.isEmpty())
        pasta = NativeNames::decode(QSettings().value(QStringLiteral("pasta")).toByteArray());
    if (!pasta.isEmpty() && QDir::isRelativePath(pasta))
        pasta = QDir::current().absoluteFilePath(pasta);
    // The files are read while the window is built and shown.
    std::optional<FolderLoader::HeadStart> leitura;
    if (!pasta.isEmpty())
        leitura.emplace(pasta, QSettings().value(QStringLiteral("subpastas"), false).toBool());

    JanelaQuadro janela;
    janela.show();
    if (!pasta.isEmpty())
        janela.abrirPasta(pasta);
    return aplicacao.exec();
}
