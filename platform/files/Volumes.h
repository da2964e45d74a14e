#pragma once

#include "platform/files/MountTable.h"

#include <QList>
#include <QString>

// The volumes a user would pick from in the drive box: the root file system,
// the volume that holds the home folder, removable media and manual mounts
// (under /media, /run/media and /mnt), network shares and the user-space (FUSE)
// file systems this user can enter, wherever they are mounted: a share mounted
// through gvfs, smbnetfs or sshfs lies in a folder of the user's own choosing.
// The kernel's pseudo file systems and the system's own partitions (/boot,
// /var, ...) are left out. A volume is known by its mount point, which stands
// in for a drive letter.
namespace Volumes {

// The mounts the user `userId` would pick, root first and then by mount
// point; a mount point mounted over twice appears once, with its last mount.
// The kernel lets nobody but the user who mounted a FUSE file system into it
// (not even root) unless it was mounted with allow_other; the mount table
// tells which, so no mount has to be asked, and a share whose server is gone
// cannot hold the drive box up.
QList<Mount> userVolumes(const QList<Mount>& mounts, const QString& homePath, uint userId);

// The user's volumes of this machine, read now.
QList<Mount> mounted();

// Whether path is the mount point root or lies beneath it; every absolute
// path lies beneath "/".
bool isUnder(const QString& path, const QString& root);

// The mount point of the volume among roots that holds path: the longest
// root that is path itself or one of its parents; "/" when none is.
QString rootOf(const QString& path, const QStringList& roots);

} // namespace Volumes
