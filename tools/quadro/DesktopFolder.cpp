#include "tools/quadro/DesktopFolder.h"

#include <QDesktopServices>

namespace DesktopFolder {

namespace {

Opener& opener()
{
    static Opener current;
    return current;
}

} // namespace

void setOpener(Opener answerer)
{
    opener() = std::move(answerer);
}

QUrl folderOf(const QByteArray& nativePath)
{
    const qsizetype barra = nativePath.lastIndexOf('/');
    const QByteArray pasta = barra <= 0 ? QByteArray("/") : nativePath.left(barra);
    return QUrl::fromEncoded("file://" + QUrl::toPercentEncoding(pasta, "/"));
}

bool open(const QUrl& folder)
{
    if (opener())
        return opener()(folder);
    return QDesktopServices::openUrl(folder);
}

} // namespace DesktopFolder
