#pragma once

#include "platform/files/MountTable.h"

#include <QList>
#include <QString>

#include <optional>

// Where on an SMB server a folder mounted on this machine lies, whichever
// client mounted it: GNOME's gvfs, smbnetfs or the kernel's cifs.
struct SmbLocation {
    enum class Via { Gvfs, Smbnetfs, Cifs };

    Via via = Via::Gvfs;
    QString server;
    QString share;
    // The folder under the share, its parts joined by '/'; empty for the
    // share itself.
    QString path;
    // The user and workgroup the mount names, if it names them.
    QString user;
    QString workgroup;

    // smb://server/share/path, with no user in it: who logs in is given apart.
    QString uri() const;

    bool operator==(const SmbLocation&) const = default;
};

// The location of `folder` (an absolute path, as NativeNames decodes it) on
// the mounts of the table; nullopt where no SMB client mounted it. `gioUri`
// is what GIO calls the folder (a gvfs path maps back to its smb:// address
// only while its daemon runs), empty where GIO was not asked; without it a
// gvfs path is read from its mount's own name.
std::optional<SmbLocation> smbLocationOf(const QString& folder, const QList<Mount>& mounts,
                                         const QString& gioUri = {});

// smb://[[WORKGROUP;]USER@]SERVER/SHARE[/PATH], as GIO writes it.
std::optional<SmbLocation> parseSmbUri(const QString& uri);

// This process's mount table, read now.
QList<Mount> currentMounts();
