#include "platform/smbshare/SmbLocation.h"

#include "platform/files/Volumes.h"

#include <QUrl>

namespace {

QStringList partsOf(const QString& path)
{
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// The parts of `folder` below the mount point `root`.
QStringList partsBelow(const QString& folder, const QString& root)
{
    return partsOf(folder.mid(root.size()));
}

// A gvfs mount's folder name: "smb-share:server=S,share=T,user=U,domain=D",
// each value escaped as in a URI.
std::optional<SmbLocation> fromGvfsName(const QString& name)
{
    const QString prefix = QStringLiteral("smb-share:");
    if (!name.startsWith(prefix))
        return std::nullopt;
    SmbLocation location;
    location.via = SmbLocation::Via::Gvfs;
    for (const QString& pair : name.mid(prefix.size()).split(QLatin1Char(','))) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        if (equals <= 0)
            return std::nullopt;
        const QString key = pair.left(equals);
        const QString value =
            QString::fromUtf8(QByteArray::fromPercentEncoding(pair.mid(equals + 1).toUtf8()));
        if (key == QLatin1String("server"))
            location.server = value;
        else if (key == QLatin1String("share"))
            location.share = value;
        else if (key == QLatin1String("user"))
            location.user = value;
        else if (key == QLatin1String("domain"))
            location.workgroup = value;
    }
    if (location.server.isEmpty() || location.share.isEmpty())
        return std::nullopt;
    return location;
}

// cifs's options name the user as username= (or user=) and the workgroup as
// domain= (or dom=, workgroup=).
void takeCifsOptions(const QString& options, SmbLocation& location)
{
    for (const QString& option : options.split(QLatin1Char(','))) {
        const qsizetype equals = option.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        const QString key = option.left(equals);
        const QString value = option.mid(equals + 1);
        if (key == QLatin1String("username") || key == QLatin1String("user"))
            location.user = value;
        else if (key == QLatin1String("domain") || key == QLatin1String("dom") ||
                 key == QLatin1String("workgroup"))
            location.workgroup = value;
    }
}

} // namespace

QString SmbLocation::uri() const
{
    // The server's name as the mount gives it: a NetBIOS name is written in
    // capitals, and SMB does not mind the case.
    QByteArray text =
        "smb://" + QUrl::toPercentEncoding(server) + '/' + QUrl::toPercentEncoding(share);
    if (!path.isEmpty())
        text += '/' + QUrl::toPercentEncoding(path, "/");
    return QString::fromLatin1(text);
}

std::optional<SmbLocation> parseSmbUri(const QString& uri)
{
    const QUrl url(uri, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("smb") || url.host().isEmpty())
        return std::nullopt;
    QStringList parts = partsOf(url.path(QUrl::FullyDecoded));
    if (parts.isEmpty())
        return std::nullopt;
    SmbLocation location;
    location.via = SmbLocation::Via::Gvfs;
    location.server = url.host(QUrl::FullyDecoded);
    location.share = parts.takeFirst();
    location.path = parts.join(QLatin1Char('/'));
    // GIO writes a workgroup as "WORKGROUP;USER".
    const QString who = url.userName(QUrl::FullyDecoded);
    const qsizetype semicolon = who.indexOf(QLatin1Char(';'));
    location.user = semicolon < 0 ? who : who.mid(semicolon + 1);
    location.workgroup = semicolon < 0 ? QString() : who.left(semicolon);
    return location;
}

std::optional<SmbLocation> smbLocationOf(const QString& folder, const QList<Mount>& mounts,
                                         const QString& gioUri)
{
    QStringList roots;
    for (const Mount& mount : mounts)
        roots.append(mount.mountPoint);
    const QString root = Volumes::rootOf(folder, roots);
    // The last mount at that point is the one seen there.
    const Mount* found = nullptr;
    for (const Mount& mount : mounts) {
        if (mount.mountPoint == root)
            found = &mount;
    }
    if (!found)
        return std::nullopt;
    QStringList below = partsBelow(folder, root);

    if (found->type == QLatin1String("fuse.gvfsd-fuse")) {
        if (gioUri.startsWith(QLatin1String("smb://")))
            return parseSmbUri(gioUri);
        if (below.isEmpty())
            return std::nullopt;
        std::optional<SmbLocation> location = fromGvfsName(below.takeFirst());
        if (location)
            location->path = below.join(QLatin1Char('/'));
        return location;
    }
    if (found->type == QLatin1String("fuse.smbnetfs")) {
        // smbnetfs shows each server as a folder and its shares in it.
        if (below.size() < 2)
            return std::nullopt;
        SmbLocation location;
        location.via = SmbLocation::Via::Smbnetfs;
        location.server = below.takeFirst();
        location.share = below.takeFirst();
        location.path = below.join(QLatin1Char('/'));
        return location;
    }
    if (found->type == QLatin1String("cifs") || found->type == QLatin1String("smb3")) {
        // The device is "//SERVER/SHARE", maybe with a folder under the share.
        QString device = found->device;
        device.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!device.startsWith(QLatin1String("//")))
            return std::nullopt;
        QStringList parts = partsOf(device);
        if (parts.size() < 2)
            return std::nullopt;
        SmbLocation location;
        location.via = SmbLocation::Via::Cifs;
        location.server = parts.takeFirst();
        location.share = parts.takeFirst();
        location.path = (parts + below).join(QLatin1Char('/'));
        takeCifsOptions(found->options, location);
        return location;
    }
    return std::nullopt;
}
