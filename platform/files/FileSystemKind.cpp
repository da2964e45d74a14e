#include "platform/files/FileSystemKind.h"

#include "platform/files/MountTable.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

FileSystemKind fileSystemKind(dev_t device)
{
    // A disk's own device has a major number; FUSE mounts, like every file
    // system without a device, have 0. Only those are looked up.
    if (major(device) != 0)
        return {};
    const QString type = mountTypeOf(device);
    // GNOME's gvfs and smbnetfs show a Windows share through FUSE.
    if (type == QLatin1String("fuse.gvfsd-fuse") || type == QLatin1String("fuse.smbnetfs"))
        return {true, false};
    return {};
}

bool changedByOtherMachines(const QByteArray& folder)
{
    struct stat info;
    if (::stat(folder.constData(), &info) != 0)
        return false;
    // Network and FUSE file systems have no device of their own.
    return major(info.st_dev) == 0 && isNetworkType(mountTypeOf(info.st_dev));
}
