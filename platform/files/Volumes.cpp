#include "platform/files/Volumes.h"

#include "platform/runtime/NativeNames.h"

#include <QDir>
#include <QSet>

#include <algorithm>
#include <unistd.h>

namespace Volumes {

namespace {

// Mount points under these folders are removable media or shares the user
// (or the desktop) mounted by hand.
const QStringList kUserMountFolders = {QStringLiteral("/media/"), QStringLiteral("/run/media/"),
                                       QStringLiteral("/mnt/")};

// Kernel file systems that hold no files of the user's, even when mounted
// under one of the folders above.
const QSet<QString> kPseudoTypes = {
    QStringLiteral("proc"),        QStringLiteral("sysfs"),    QStringLiteral("devtmpfs"),
    QStringLiteral("devpts"),      QStringLiteral("tmpfs"),    QStringLiteral("ramfs"),
    QStringLiteral("cgroup"),      QStringLiteral("cgroup2"),  QStringLiteral("securityfs"),
    QStringLiteral("pstore"),      QStringLiteral("bpf"),      QStringLiteral("tracefs"),
    QStringLiteral("debugfs"),     QStringLiteral("mqueue"),   QStringLiteral("hugetlbfs"),
    QStringLiteral("fusectl"),     QStringLiteral("configfs"), QStringLiteral("autofs"),
    QStringLiteral("binfmt_misc"), QStringLiteral("efivarfs"), QStringLiteral("nsfs"),
    QStringLiteral("rpc_pipefs"),  QStringLiteral("nfsd"),     QStringLiteral("selinuxfs"),
    QStringLiteral("squashfs"),    QStringLiteral("overlay"),  QStringLiteral("fuse.portal")};

// Whether the kernel lets the user into a FUSE mount: its owner, or anyone
// when it was mounted with allow_other.
bool userMayEnter(const Mount& mount, uint userId)
{
    const QStringList options = mount.options.split(QLatin1Char(','));
    return options.contains(QLatin1String("allow_other")) ||
           options.contains(QStringLiteral("user_id=%1").arg(userId));
}

} // namespace

bool isUnder(const QString& path, const QString& root)
{
    if (root == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

QString rootOf(const QString& path, const QStringList& roots)
{
    QString best = QStringLiteral("/");
    for (const QString& root : roots)
        if (isUnder(path, root) && root.size() > best.size())
            best = root;
    return best;
}

QList<Mount> userVolumes(const QList<Mount>& mounts, const QString& homePath, uint userId)
{
    QStringList points;
    for (const Mount& mount : mounts)
        points.append(mount.mountPoint);
    const QString homeVolume = rootOf(homePath, points);

    QList<Mount> chosen;
    for (const Mount& mount : mounts) {
        const QString& point = mount.mountPoint;
        const bool pseudo = kPseudoTypes.contains(mount.type);
        const bool fuse = isFuseType(mount.type) && !pseudo;
        if (fuse && !userMayEnter(mount, userId))
            continue;
        const bool userMount =
            std::any_of(kUserMountFolders.begin(), kUserMountFolders.end(),
                        [&](const QString& folder) { return point.startsWith(folder); }) &&
            !pseudo;
        if (point == QLatin1String("/") || point == homeVolume || userMount ||
            (isNetworkType(mount.type) && !pseudo)) {
            chosen.removeIf([&](const Mount& m) { return m.mountPoint == point; });
            chosen.append(mount);
        }
    }
    std::sort(chosen.begin(), chosen.end(), [](const Mount& a, const Mount& b) {
        if ((a.mountPoint == QLatin1String("/")) != (b.mountPoint == QLatin1String("/")))
            return a.mountPoint == QLatin1String("/");
        return a.mountPoint < b.mountPoint;
    });
    if (chosen.isEmpty() || chosen.first().mountPoint != QLatin1String("/"))
        chosen.prepend({QStringLiteral("/"), QString(), QString()});
    return chosen;
}

QList<Mount> mounted()
{
    const QByteArray home = qgetenv("HOME");
    return userVolumes(readMountTable(),
                       home.isEmpty() ? QDir::homePath() : NativeNames::decode(home), ::getuid());
}

} // namespace Volumes
