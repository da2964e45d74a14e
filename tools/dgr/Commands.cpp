#include "tools/dgr/Commands.h"

#include "platform/runtime/ProgramVersion.h"
#include "tools/common/Output.h"
#include "tools/dgr/Diagnostics.h"
#include "tools/dgr/ExitCodes.h"

namespace {

QString toolHelp(const std::vector<std::unique_ptr<Command>>& commands, const QString& program)
{
    QString text =
        QStringLiteral("Uso: %1 COMANDO [opções] [argumentos]\n"
                       "Consulta, exporta e confere os arquivos de clientes do Tipolux (.DGR).\n"
                       "\n"
                       "Comandos:\n")
            .arg(program);
    for (const auto& command : commands)
        text +=
            QStringLiteral("  %1  %2\n").arg(command->name().leftJustified(7), command->summary());
    text +=
        QStringLiteral("\n"
                       "Opções:\n"
                       "  -h, --help     Mostra esta ajuda.\n"
                       "  -v, --version  Mostra a versão do programa.\n"
                       "\n"
                       "Use \"%1 COMANDO --help\" para ver as opções de um comando.\n"
                       "\n"
                       "Código de saída: 0 quando tudo deu certo; 1 quando algum arquivo ou pasta\n"
                       "não pôde ser lido (em check, também quando algum arquivo não está íntegro\n"
                       "nem vazio); 2 quando o comando foi usado de forma incorreta.")
            .arg(program);
    return text;
}

QString toolHelpHint(const QString& program)
{
    return QStringLiteral("use \"%1 --help\" para ver os comandos.").arg(program);
}

} // namespace

std::vector<std::unique_ptr<Command>> allCommands()
{
    std::vector<std::unique_ptr<Command>> commands;
    commands.push_back(makeShowCommand());
    commands.push_back(makeExportCommand());
    commands.push_back(makeFindCommand());
    commands.push_back(makeAgendaCommand());
    commands.push_back(makeCheckCommand());
    return commands;
}

int runTool(const QStringList& arguments, QIODevice& standardOutput, bool outputIsTerminal,
            Diagnostics& diagnostics)
{
    const std::vector<std::unique_ptr<Command>> commands = allCommands();
    const QString first = arguments.value(1);
    if (first == QLatin1String("-h") || first == QLatin1String("--help")) {
        Output(standardOutput).line(toolHelp(commands, diagnostics.program()));
        return kSuccess;
    }
    if (first == QLatin1String("-v") || first == QLatin1String("--version")) {
        Output(standardOutput).line(versionText(diagnostics.program()).chopped(1));
        return kSuccess;
    }
    if (first.isEmpty()) {
        diagnostics.error(QStringLiteral("falta o comando."));
        diagnostics.note(toolHelpHint(diagnostics.program()));
        return kUsageError;
    }
    for (const auto& command : commands) {
        if (first == command->name()) {
            Environment environment{arguments.mid(2), standardOutput, outputIsTerminal,
                                    diagnostics};
            return command->run(environment);
        }
    }
    diagnostics.error(QStringLiteral("comando desconhecido: \"%1\".").arg(first));
    diagnostics.note(toolHelpHint(diagnostics.program()));
    return kUsageError;
}
