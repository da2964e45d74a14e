#include "platform/runtime/NativeNames.h"
#include "tools/dgr/Commands.h"
#include "tools/dgr/Diagnostics.h"
#include "tools/dgr/ExitCodes.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <exception>
#include <unistd.h>

int main(int argc, char** argv)
{
    // The arguments as the system's bytes: QCoreApplication::arguments() turns
    // every byte of a name that is not UTF-8 into one replacement character,
    // and the file named on the command line would no longer be found. Taken
    // before the application object, which may take out arguments of its own.
    QStringList argumentos;
    for (int i = 0; i < argc; ++i)
        argumentos.append(NativeNames::decode(argv[i]));

    QCoreApplication aplicacao(argc, argv);
    // The tool speaks Portuguese whatever the locale, the argument parser's
    // own messages included.
    QTranslator traducao;
    if (traducao.load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        aplicacao.installTranslator(&traducao);

    QFile saidaPadrao;
    QFile saidaDeErros;
    saidaPadrao.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
    saidaDeErros.open(STDERR_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
    Diagnostics diagnostico(saidaDeErros, ::isatty(STDERR_FILENO) == 1,
                            QStringLiteral("tipolux-dgr"));
    try {
        return runTool(argumentos, saidaPadrao, ::isatty(STDOUT_FILENO) == 1, diagnostico);
    } catch (const std::exception& e) {
        diagnostico.error(
            QStringLiteral("erro inesperado: %1").arg(QString::fromLocal8Bit(e.what())));
        return kFailure;
    }
}
