#include "data/FileSystemKind.h"

#include <QByteArrayList>
#include <QFile>

#include <sys/sysmacros.h>

namespace {

// The type of the mount that holds the device, from this process's mount
// table: "major:minor" is its third field, the type follows the " - ".
QByteArray mountType(dev_t device)
{
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return {};
    const QByteArray number =
        QByteArray::number(major(device)) + ':' + QByteArray::number(minor(device));
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QByteArrayList fields = line.split(' ');
        if (fields.size() < 3 || fields[2] != number)
            continue;
        const qsizetype separator = fields.indexOf("-");
        if (separator > 0 && separator + 1 < fields.size())
            return fields[separator + 1];
    }
    return {};
}

} // namespace

FileSystemKind fileSystemKind(dev_t device)
{
    // A disk's own device has a major number; FUSE mounts, like every file
    // system without a device, have 0. Only those are looked up.
    if (major(device) != 0)
        return {};
    const QByteArray type = mountType(device);
    // GNOME's gvfs and smbnetfs show a Windows share through FUSE.
    if (type == "fuse.gvfsd-fuse" || type == "fuse.smbnetfs")
        return {true, false};
    return {};
}
