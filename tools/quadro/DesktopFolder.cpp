#include "tools/quadro/DesktopFolder.h"

#include <QDesktopServices>

namespace DesktopFolder {

QUrl folderOf(const QByteArray& nativePath)
{
    const qsizetype barra = nativePath.lastIndexOf('/');
    const QByteArray pasta = barra <= 0 ? QByteArray("/") : nativePath.left(barra);
    return QUrl::fromEncoded("file://" + QUrl::toPercentEncoding(pasta, "/"));
}

bool open(const QUrl& folder)
{
    if (answerer)
        return answerer(folder);
    return QDesktopServices::openUrl(folder);
}

} // namespace DesktopFolder
