#include "app/CommandLine.h"

#include "platform/runtime/NativeNames.h"

#include <QStringList>

#include <cstdio>
#include <cstring>

namespace {

constexpr char kUsage[] =
    "Uso: tipolux [opções do Qt] [--] [ARQUIVO]\n"
    "Controle de clientes e serviços para pequenas gráficas.\n"
    "\n"
    "Com ARQUIVO, abre esse arquivo de dados (.DGR) ao começar, como o comando\n"
    "Abrir; um nome que não existe é criado vazio. Se uma janela do Tipolux já\n"
    "tem o ARQUIVO aberto, ela vem para a frente e nada mais se abre.\n"
    "\n"
    "Opções:\n"
    "  -h, --help     Mostra esta ajuda.\n"
    "  -v, --version  Mostra a versão do programa.\n"
    "  --             O que vem depois é nome de arquivo, também um nome que\n"
    "                 começa com \"-\".\n"
    "\n"
    "As opções do Qt (-platform, -style, -reverse, -display...) valem antes de \"--\".\n";

bool is(const char* argument, const char* option)
{
    return std::strcmp(argument, option) == 0;
}

void refuse(const QString& reason)
{
    // UTF-8 whatever the locale, as the help and the other programs' messages.
    const QString text = QStringLiteral("tipolux: %1\n"
                                        "tipolux: use \"tipolux --help\" para ver as opções.\n")
                             .arg(reason);
    std::fputs(text.toUtf8().constData(), stderr);
}

QString quoted(const QString& name)
{
    return u'"' + NativeNames::readable(name) + u'"';
}

} // namespace

CommandLine::CommandLine(int argc, char** argv)
{
    int i = 0;
    for (; i < argc && !(i > 0 && is(argv[i], "--")); ++i)
        m_toolkitArgv.push_back(argv[i]);
    m_toolkitArgc = int(m_toolkitArgv.size());
    // The toolkit may read argv[argc], as a C program's argv ends there.
    m_toolkitArgv.push_back(nullptr);
    for (++i; i < argc; ++i)
        m_afterDashes.push_back(argv[i]);
}

std::optional<int> CommandLine::answerOwnOption() const
{
    for (int i = 1; i < m_toolkitArgc; ++i) {
        const char* argument = m_toolkitArgv[i];
        if (is(argument, "-h") || is(argument, "--help")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (is(argument, "-v") || is(argument, "--version")) {
            std::fputs("tipolux " TIPOLUX_VERSAO "\n", stdout);
            return 0;
        }
    }
    return std::nullopt;
}

bool CommandLine::offersToolkitOptions() const
{
    for (int i = 1; i < m_toolkitArgc; ++i) {
        if (m_toolkitArgv[i][0] == '-')
            return true;
    }
    return false;
}

bool CommandLine::readFileName()
{
    // An empty argument names no file, as an empty name in the Open dialog.
    QStringList names;
    for (int i = 1; i < m_toolkitArgc; ++i) {
        const char* argument = m_toolkitArgv[i];
        if (argument[0] == '-') {
            refuse(QStringLiteral("opção desconhecida: %1.")
                       .arg(quoted(NativeNames::decode(argument))));
            return false;
        }
        if (argument[0] != '\0')
            names.append(NativeNames::decode(argument));
    }
    for (const char* argument : m_afterDashes) {
        if (argument[0] != '\0')
            names.append(NativeNames::decode(argument));
    }
    if (names.size() > 1) {
        QStringList shown;
        for (const QString& name : names)
            shown.append(quoted(name));
        refuse(QStringLiteral("só um arquivo de cada vez; foram dados %1: %2.")
                   .arg(names.size())
                   .arg(shown.join(QStringLiteral(", "))));
        return false;
    }
    m_file = names.isEmpty() ? std::nullopt : std::optional<QString>(names.first());
    return true;
}
