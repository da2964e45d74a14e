#pragma once

#include "platform/files/FileDescriptor.h"
#include "platform/files/FileSystemKind.h"

#include <QByteArray>

#include <memory>
#include <optional>
#include <sys/types.h>

class TemporaryFile;

// Why a save stopped: the step ("criar", "gravar", "sincronizar") and the
// system's error number; error 0 means the name holds something that is not
// an ordinary file (a pipe, a device, a folder, a link to one), which is
// never opened for writing.
struct SaveFailure {
    const char* step = nullptr;
    int error = 0;
    explicit operator bool() const { return step != nullptr; }
};

// One save of a file's whole content, by the one rule the record's save and
// the export's table both follow.
//
// Where a new file can be all the old one was (the folder may be written, the
// file has one name, and the new file can be given its owner, group, mode,
// ACL and extended attributes, or the file system holds none of those at
// all), the bytes go to a new hidden file beside it, which is synced, closed
// and renamed over the old one, and the folder synced (where its client can):
// a failure or a kill at any point leaves the old content or the new one
// whole. Elsewhere (a folder the user may not write, a file with several
// names, a colleague's file, a file the user may write but not read) the
// file itself is written over from its start, never emptied first, synced,
// and only then cut to the new length where it was longer. A link is saved
// through to its file; a dangling one is refused.
// An error a file system gives while reading or copying what the file is
// (EIO from a share) fails the save: only "this cannot be held" chooses the
// writing in place.
class FileSave {
public:
    // `native` is the path in the system's bytes.
    explicit FileSave(const QByteArray& native);
    // Unless finished: the new file is removed, and a file written in place
    // that grew past its old length is cut back to it.
    ~FileSave();
    FileSave(const FileSave&) = delete;
    FileSave& operator=(const FileSave&) = delete;

    // Opens the way to write; on success fd() takes the content from offset 0.
    SaveFailure begin();
    int fd() const;
    // Puts the `length` bytes written into fd() in place for good.
    SaveFailure finish(off_t length);
    // After a failure: removes the new file at once, as the destructor
    // would. False when its hidden name could not be removed (the share
    // stopped answering) and is left behind beside the file.
    bool discardNewFile();

private:
    SaveFailure beginOnce();
    SaveFailure beginNew(const QByteArray& folder, const QByteArray& name);
    SaveFailure beginExisting();
    SaveFailure beginReplacement(int original, const struct stat& info);

    QByteArray m_native;
    QByteArray m_folderPath;
    QByteArray m_name; // in its folder, links resolved
    FileSystemKind m_kind;
    std::optional<FileDescriptor> m_folder;
    std::unique_ptr<TemporaryFile> m_temporary;
    bool m_newName = false;
    std::optional<FileDescriptor> m_inPlace;
    off_t m_oldLength = 0;
    bool m_finishing = false;
};
