#include "CurrentDirectory.h"

#include "Falhas.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <unistd.h>

namespace CurrentDirectory {

QString absolute(const QString& path)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

void enter(const QString& folder)
{
    if (::chdir(QFile::encodeName(folder).constData()) != 0)
        throw EInOutError(QStringLiteral("entrar na pasta"), folder, errno);
}

} // namespace CurrentDirectory
