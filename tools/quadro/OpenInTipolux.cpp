#include "tools/quadro/OpenInTipolux.h"

#include "platform/runtime/NativeNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

QString tipoluxProgram()
{
    const QFileInfo aoLado(QDir(QCoreApplication::applicationDirPath()), QStringLiteral("tipolux"));
    if (aoLado.isFile() && aoLado.isExecutable())
        return aoLado.absoluteFilePath();
    return QStandardPaths::findExecutable(QStringLiteral("tipolux"));
}

QString openInTipolux(const QByteArray& caminhoNativo)
{
    const QString programa = tipoluxProgram();
    if (programa.isEmpty())
        return QStringLiteral(
            "O programa Tipolux não foi encontrado: ele deve estar na mesma pasta "
            "que o Quadro de Trabalhos ou no caminho de programas (PATH).");
    const QString arquivo = NativeNames::decode(caminhoNativo);
    // The toolkit hands arguments to the system in the locale's encoding,
    // which cannot carry a byte that is not UTF-8.
    if (NativeNames::hasForeignBytes(arquivo))
        return QStringLiteral("O nome do arquivo \"%1\" tem caracteres de um disco antigo que o "
                              "Tipolux não recebe por este quadro. Renomeie o arquivo ou abra-o "
                              "pelo próprio Tipolux.")
            .arg(NativeNames::readable(arquivo));
    if (!QProcess::startDetached(programa, {arquivo}))
        return QStringLiteral("Não foi possível iniciar o Tipolux (%1).").arg(programa);
    return {};
}
