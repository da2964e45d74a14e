#include "data/FileSave.h"

#include "data/FileMetadata.h"
#include "data/TemporaryFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Place {
    QByteArray folder;
    QByteArray name;
};

Place split(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return {QByteArrayLiteral("."), path};
    return {slash == 0 ? QByteArrayLiteral("/") : path.left(slash), path.mid(slash + 1)};
}

SaveFailure failed(const char* step, int error)
{
    return {step, error};
}

// A pipe, a device, a socket or a folder: writing there would block, feed a
// device or replace the node by a regular file.
SaveFailure notAFile()
{
    return {"gravar", 0};
}

int syncFile(int fd)
{
    return ::fsync(fd) == 0 ? 0 : errno;
}

// A rename is on the disk only once its folder is. A file system that cannot
// sync a folder says EINVAL and keeps nothing of it waiting; a folder the
// user may pass through but not read was opened only as a place (EBADF),
// and cannot be synced by this user at all.
int syncFolder(int folder)
{
    if (::fsync(folder) == 0 || errno == EINVAL || errno == EBADF)
        return 0;
    return errno;
}

// A folder the user may not read still holds files the user may write (the
// old program reached them by name): there it is opened only as a place to
// reach names from.
int openFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && errno == EACCES)
        return ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return fd;
}

} // namespace

FileSave::FileSave(const QByteArray& native) : m_native(native) {}

FileSave::~FileSave()
{
    m_temporary.reset();
    if (m_inPlace && !m_finishing) {
        // The content stopped part way (a full disk): a file that grew, an
        // empty one as a new name's file is until its first save, gets its
        // old length back. The write's own error is the one reported.
        struct stat now;
        if (::fstat(m_inPlace->fd(), &now) == 0 && now.st_size > m_oldLength) {
            [[maybe_unused]] const int cut = ::ftruncate(m_inPlace->fd(), m_oldLength);
        }
    }
}

int FileSave::fd() const
{
    return m_inPlace ? m_inPlace->fd() : m_temporary->fd();
}

SaveFailure FileSave::begin()
{
    struct stat info;
    if (::lstat(m_native.constData(), &info) == 0)
        return beginExisting();
    if (errno != ENOENT)
        return failed("gravar", errno);
    const Place place = split(m_native);
    return beginNew(place.folder, place.name);
}

SaveFailure FileSave::beginNew(const QByteArray& folder, const QByteArray& name)
{
    if (name.isEmpty())
        return failed("criar", EISDIR);
    m_folder.emplace(openFolder(folder));
    if (m_folder->fd() < 0)
        return failed("criar", errno);
    m_name = name;
    m_newName = true;
    m_temporary = std::make_unique<TemporaryFile>(m_folder->fd(), name, 0666);
    if (m_temporary->error() != 0)
        return failed("criar", m_temporary->error());
    m_temporary->removeStaleCopies();
    return {};
}

SaveFailure FileSave::beginExisting()
{
    // Through links to the file itself: its own folder is where a
    // replacement goes. A dangling link fails here (ENOENT).
    const std::unique_ptr<char, decltype(&std::free)> real(
        ::realpath(m_native.constData(), nullptr), &std::free);
    if (!real)
        return failed("gravar", errno);
    const Place place = split(QByteArray(real.get()));
    m_name = place.name;
    m_folder.emplace(openFolder(place.folder));
    if (m_folder->fd() < 0)
        return failed("gravar", errno);
    const int folder = m_folder->fd();

    struct stat info;
    if (::fstatat(folder, m_name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return failed("gravar", errno);
    if (!S_ISREG(info.st_mode))
        return notAFile();
    // Opened for reading only, to see what it is and to copy that: a share
    // that opens files for writing only to replace them (gvfs) still lets
    // them be replaced. Should the name become a link or a pipe after the
    // look above, the open fails, or returns at once without waiting for a
    // writer, and the check after it refuses what was opened.
    const FileDescriptor original(
        ::openat(folder, m_name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (original.fd() < 0)
        return failed("gravar", errno);
    if (::fstat(original.fd(), &info) != 0)
        return failed("gravar", errno);
    if (!S_ISREG(info.st_mode))
        return notAFile();
    // A file the user may not write is refused, as the old program did,
    // whichever way it would be saved.
    if (::faccessat(folder, m_name.constData(), W_OK, AT_EACCESS) != 0)
        return failed("gravar", errno);

    const bool folderWritable = ::faccessat(folder, ".", W_OK | X_OK, AT_EACCESS) == 0;
    if (info.st_nlink == 1 && folderWritable) {
        m_temporary = std::make_unique<TemporaryFile>(folder, m_name, 0600);
        if (m_temporary->error() != 0)
            return failed("criar", m_temporary->error());
        m_temporary->removeStaleCopies();
        if (holdsNoMetadata(folder))
            return {};
        const int error = copyMetadata(original.fd(), info, m_temporary->fd());
        if (error == 0)
            return {};
        if (!cannotBeGiven(error))
            return failed("gravar", error);
        m_temporary.reset();
    }

    // Without O_TRUNC: nothing changes until the new bytes are written.
    m_inPlace.emplace(
        ::openat(folder, m_name.constData(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (m_inPlace->fd() < 0)
        return failed("gravar", errno);
    if (::fstat(m_inPlace->fd(), &info) != 0)
        return failed("gravar", errno);
    if (!S_ISREG(info.st_mode))
        return notAFile();
    m_oldLength = info.st_size;
    return {};
}

// In place, the new bytes are on the disk before the length is cut: a kill
// or a failure before the cut leaves a file whose first bytes are the new
// content, which is all a reader of a record takes. The 1212 bytes of a
// record lie in one page of the file's cache, which a kill cannot leave half
// copied. What this way cannot promise is the old content after a failing
// disk: a write or sync that fails can leave part of the new bytes over the
// old ones.
SaveFailure FileSave::finish(off_t length)
{
    m_finishing = true;
    if (m_inPlace) {
        if (const int error = syncFile(m_inPlace->fd()))
            return failed("gravar", error);
        if (::ftruncate(m_inPlace->fd(), length) != 0)
            return failed("gravar", errno);
        if (const int error = syncFile(m_inPlace->fd()))
            return failed("gravar", error);
        return {};
    }
    if (const int error = syncFile(m_temporary->fd()))
        return failed("gravar", error);
    if (const int error = m_newName ? m_temporary->linkAsTarget() : m_temporary->replaceTarget())
        return failed("gravar", error);
    if (const int error = syncFolder(m_folder->fd()))
        return failed("sincronizar", error);
    return {};
}
