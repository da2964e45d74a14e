#pragma once

#include <QByteArray>
#include <QString>

// What GIO calls a local path: for a path under gvfs's FUSE folder, the
// address of the mount behind it (smb://USER@SERVER/SHARE/...), asked of the
// running gvfs daemon; "file://..." where no daemon knows it.
QString gioUriOf(const QByteArray& nativePath);
