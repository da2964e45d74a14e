#include "platform/runtime/CommandLine.h"

#include "platform/runtime/NativeNames.h"
#include "platform/runtime/ProgramVersion.h"

#include <QStringList>

#include <cstdio>
#include <cstring>

namespace {

bool is(const char* argument, const char* option)
{
    return std::strcmp(argument, option) == 0;
}

QString quoted(const QString& name)
{
    return u'"' + NativeNames::readable(name) + u'"';
}

} // namespace

CommandLine::CommandLine(const Program& program, int argc, char** argv) : m_program(program)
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
            std::fputs(m_program.usage, stdout);
            return 0;
        }
        if (is(argument, "-v") || is(argument, "--version")) {
            std::fputs(versionText(QString::fromUtf8(m_program.name)).toUtf8().constData(), stdout);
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

void CommandLine::refuse(const QString& reason) const
{
    // UTF-8 whatever the locale, as the help and the other programs' messages.
    const QString program = QString::fromUtf8(m_program.name);
    const QString text = QStringLiteral("%1: %2\n"
                                        "%1: use \"%1 --help\" para ver as opções.\n")
                             .arg(program, reason);
    std::fputs(text.toUtf8().constData(), stderr);
}

bool CommandLine::readName()
{
    // An empty argument names nothing, as an empty name in the Open dialog.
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
        refuse(QStringLiteral("%1 %2: %3.")
                   .arg(QString::fromUtf8(m_program.oneAtATime))
                   .arg(names.size())
                   .arg(shown.join(QStringLiteral(", "))));
        return false;
    }
    m_name = names.isEmpty() ? std::nullopt : std::optional<QString>(names.first());
    return true;
}
