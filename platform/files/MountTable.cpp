#include "platform/files/MountTable.h"

#include "platform/runtime/NativeNames.h"

#include <QFile>

#include <algorithm>
#include <sys/sysmacros.h>

namespace {

// The kernel's own network file systems, by the names the mount table gives.
constexpr QStringView kKernelNetworkTypes[] = {u"nfs",   u"nfs4",   u"cifs",  u"smb3",     u"smbfs",
                                               u"ceph",  u"afs",    u"9p",    u"coda",     u"gfs2",
                                               u"ocfs2", u"lustre", u"davfs", u"glusterfs"};

QString unescape(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(char(code));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return NativeNames::decode(out);
}

} // namespace

QList<Mount> parseMountInfo(const QByteArray& text)
{
    // "ID PARENT MAJOR:MINOR ROOT POINT OPTIONS [OPTIONAL...] - TYPE SOURCE SUPER-OPTIONS"
    QList<Mount> mounts;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        const qsizetype separator = fields.indexOf("-");
        if (separator < 6 || separator + 2 >= fields.size())
            continue;
        const QList<QByteArray> number = fields[2].split(':');
        if (number.size() != 2)
            continue;
        QByteArray options = fields[5];
        if (separator + 3 < fields.size())
            options += ',' + fields[separator + 3];
        mounts.append({unescape(fields[4]), unescape(fields[separator + 2]),
                       QString::fromLatin1(fields[separator + 1]), QString::fromLatin1(options),
                       makedev(number[0].toUInt(), number[1].toUInt())});
    }
    return mounts;
}

QList<Mount> readMountTable()
{
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parseMountInfo(file.readAll());
}

QString mountTypeOf(dev_t device)
{
    const QList<Mount> mounts = readMountTable();
    const auto found = std::find_if(mounts.begin(), mounts.end(),
                                    [&](const Mount& mount) { return mount.id == device; });
    return found == mounts.end() ? QString() : found->type;
}

bool isFuseType(QStringView type)
{
    return type == u"fuse" || type == u"fuseblk" || type.startsWith(u"fuse.");
}

bool isNetworkType(QStringView type)
{
    return isFuseType(type) ||
           std::find(std::begin(kKernelNetworkTypes), std::end(kKernelNetworkTypes), type) !=
               std::end(kKernelNetworkTypes);
}
