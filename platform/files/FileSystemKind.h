#pragma once

#include <QByteArray>

#include <sys/types.h>

// What a save needs to know of the file system a file is on, told by its
// type in this process's mount table, without asking the file system itself:
// the shares where it matters answer some questions only after seconds.
struct FileSystemKind {
    // No owner, mode or extended attribute of a file's own at all (one fixed
    // owner and mode for every file): a new file loses nothing of the old.
    bool holdsNoMetadata = false;
    // A folder can be opened and synced. The FUSE clients of a Windows share
    // read the whole folder when it is opened (a third of a second for a few
    // thousand files) and have nothing to sync it with: the server makes its
    // own folders durable.
    bool syncsFolders = true;
};

// The kind of the file system on the device (a file's st_dev).
FileSystemKind fileSystemKind(dev_t device);

// Whether the folder's files are also changed by other machines, behind this
// one's back (isNetworkType). Told by the file system's type in the mount
// table, which the kernel answers without asking the server.
bool changedByOtherMachines(const QByteArray& folder);
