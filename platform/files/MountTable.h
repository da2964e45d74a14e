#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <sys/types.h>

// One mount of this machine, as the kernel lists it for this process.
struct Mount {
    QString mountPoint;
    QString device;
    QString type;
    // The mount's own options, then the file system's: "rw,nosuid,...,user_id=1000".
    QString options = {};
    // The device number its files carry (their st_dev).
    dev_t id = 0;
};

// The one reading of the mount table: the lines of /proc/self/mountinfo,
// octal escapes (a space is "\040") decoded; paths are the system's bytes as
// NativeNames carries them. Nothing here asks a mounted file system, so a
// share whose server is gone holds nobody up.
QList<Mount> parseMountInfo(const QByteArray& text);
QList<Mount> readMountTable();

// The type of the mount whose files carry the device number; empty when none
// does (a btrfs subvolume's own number, for one).
QString mountTypeOf(dev_t device);

// The one list of file systems whose files other machines change behind this
// one's back: the kernel's network file systems, and every FUSE one, under
// which sshfs, smbnetfs and GNOME's gvfs reach a server.
bool isNetworkType(QStringView type);
bool isFuseType(QStringView type);
