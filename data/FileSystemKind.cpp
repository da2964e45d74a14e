#include "data/FileSystemKind.h"

#include "data/FileDescriptor.h"

#include <QByteArray>

#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// The type of the mount that holds the device, from this process's mount
// table: "major:minor" is its third field, the type follows the " - ". Read
// on every save on a file system without a device (tmpfs, btrfs, FUSE), so
// it is read plainly and searched without splitting it into fields.
QByteArray mountType(dev_t device)
{
    const FileDescriptor table(::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC));
    if (table.fd() < 0)
        return {};
    QByteArray text;
    char block[16384];
    ssize_t got;
    while ((got = ::read(table.fd(), block, sizeof block)) > 0)
        text.append(block, got);
    const QByteArray number =
        ' ' + QByteArray::number(major(device)) + ':' + QByteArray::number(minor(device)) + ' ';
    for (qsizetype line = 0; line < text.size();) {
        qsizetype end = text.indexOf('\n', line);
        if (end < 0)
            end = text.size();
        // The third field: after the second space of the line.
        const qsizetype second = text.indexOf(' ', text.indexOf(' ', line) + 1);
        if (second >= 0 && second < end && text.mid(second, number.size()) == number) {
            const qsizetype separator = text.indexOf(" - ", second);
            if (separator < 0 || separator > end)
                return {};
            const qsizetype type = separator + 3;
            const qsizetype typeEnd = text.indexOf(' ', type);
            return text.mid(type, (typeEnd < 0 || typeEnd > end ? end : typeEnd) - type);
        }
        line = end + 1;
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
