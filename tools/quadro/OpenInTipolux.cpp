#include "tools/quadro/OpenInTipolux.h"

#include "platform/runtime/NativeNames.h"
#include "tools/quadro/DetachedStart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString tipoluxProgram()
{
    const QFileInfo beside(QDir(QCoreApplication::applicationDirPath()), QStringLiteral("tipolux"));
    if (beside.isFile() && beside.isExecutable())
        return beside.absoluteFilePath();
    return QStandardPaths::findExecutable(QStringLiteral("tipolux"));
}

QString openInTipolux(const QByteArray& nativePath)
{
    const QString program = tipoluxProgram();
    if (program.isEmpty())
        return QStringLiteral(
            "O programa Tipolux não foi encontrado: ele deve estar na mesma pasta "
            "que o Quadro de Trabalhos ou no caminho de programas (PATH).");
    // Started over the name's own bytes: QProcess would pass it through the
    // locale's encoding, which cannot carry a byte that is not UTF-8.
    if (startDetached(NativeNames::encode(program), {QByteArrayLiteral("--"), nativePath}) != 0)
        return QStringLiteral("Não foi possível iniciar o Tipolux (%1).").arg(program);
    return {};
}
