#include "data/FileSave.h"

#include "platform/files/FileMetadata.h"
#include "platform/files/FileSystemKind.h"
#include "platform/files/TemporaryFile.h"
#include "platform/runtime/Cancellation.h"

#include <QSet>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

constexpr int kLookAttempts = 5;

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

// A save nobody waits for any more (its server stopped answering and the
// user stopped waiting) changes nothing from here on, also when the server
// comes back: up to here it has touched only its hidden copy.
SaveFailure givenUp()
{
    return Cancellation::requested() ? failed("gravar", ECANCELED) : SaveFailure{};
}

int syncFile(int fd)
{
    return ::fsync(fd) == 0 ? 0 : errno;
}

// A rename is on the disk only once its folder is. A file system that cannot
// sync a folder says EINVAL and keeps nothing of it waiting; a folder the
// user may pass through but not read cannot be opened to be synced by this
// user at all (EACCES).
int syncFolder(int folder)
{
    const FileDescriptor opened(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (opened.fd() < 0)
        return errno == EACCES ? 0 : errno;
    if (::fsync(opened.fd()) == 0 || errno == EINVAL)
        return 0;
    return errno;
}

// What a save needs to know of a name: its kind, mode, number of names and
// device, and nothing of its times. A share's FUSE client forgets a file's
// access time once the file is read (which the byte check before a save just
// did) and a plain stat then asks the server again, a round trip of a few
// milliseconds through gvfs; without the times the kernel answers from what
// it already holds. The link itself is looked at, never its target.
int lookAt(int folder, const char* name, struct stat& info)
{
    struct statx seen;
    if (::statx(folder, name, AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_MODE | STATX_NLINK, &seen) !=
        0)
        return errno;
    info = {};
    info.st_mode = seen.stx_mode;
    info.st_nlink = seen.stx_nlink;
    info.st_dev = makedev(seen.stx_dev_major, seen.stx_dev_minor);
    return 0;
}

// The folder only as a place to reach names from, never read: a folder the
// user may not read still holds files the user may write (the old program
// reached them by name), and a share's client reads a whole folder when it
// is opened for reading.
int openFolder(const QByteArray& folder)
{
    return ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// Looking for leftovers lists the whole folder, which through a share's
// client takes a third of a second in a folder of ten thousand jobs. A
// leftover appears only when a save is killed or its machine goes down, so
// a run of a program looks for those of a file at its first save of that
// file only; later saves in the same run go without.
bool firstSaveInThisRun(const QByteArray& folder, const QByteArray& name)
{
    // Saves run on threads of their own: one given up on may still be
    // under way when the next begins.
    static std::mutex guard;
    const std::lock_guard lock(guard);
    static QSet<QByteArray> looked;
    const QByteArray key = folder + '/' + name;
    if (looked.contains(key))
        return false;
    looked.insert(key);
    return true;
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

bool FileSave::discardNewFile()
{
    if (!m_temporary)
        return true;
    const bool removed = m_temporary->discard();
    m_temporary.reset();
    return removed;
}

int FileSave::fd() const
{
    return m_inPlace ? m_inPlace->fd() : m_temporary->fd();
}

// Another counter replacing the file through a Windows share's client
// removes the old one a moment before its own takes the name: a name seen
// a moment ago can be gone (ENOENT) for a moment. The look is tried again
// before the save fails; a dangling link fails the same way every time.
SaveFailure FileSave::begin()
{
    for (int attempt = 1;; ++attempt) {
        const SaveFailure failure = beginOnce();
        if (failure.error != ENOENT || attempt == kLookAttempts)
            return failure ? failure : givenUp();
        m_inPlace.reset();
        m_temporary.reset();
        m_folder.reset();
        m_newName = false;
        ::usleep(useconds_t(attempt) * 10000);
    }
}

SaveFailure FileSave::beginOnce()
{
    struct stat info;
    const int error = lookAt(AT_FDCWD, m_native.constData(), info);
    if (error == 0)
        return beginExisting();
    if (error != ENOENT)
        return failed("gravar", error);
    const Place place = split(m_native);
    return beginNew(place.folder, place.name);
}

SaveFailure FileSave::beginNew(const QByteArray& folder, const QByteArray& name)
{
    if (name.isEmpty())
        return failed("criar", EISDIR);
    m_folder.emplace(openFolder(folder));
    struct stat info;
    if (m_folder->fd() < 0 || ::fstat(m_folder->fd(), &info) != 0)
        return failed("criar", errno);
    m_kind = fileSystemKind(info.st_dev);
    m_name = name;
    m_newName = true;
    m_temporary = std::make_unique<TemporaryFile>(m_folder->fd(), name, 0666);
    if (m_temporary->error() != 0)
        return failed("criar", m_temporary->error());
    if (firstSaveInThisRun(folder, name))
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
    m_folderPath = place.folder;
    m_name = place.name;
    m_folder.emplace(openFolder(place.folder));
    if (m_folder->fd() < 0)
        return failed("gravar", errno);
    const int folder = m_folder->fd();

    struct stat info;
    if (const int error = lookAt(folder, m_name.constData(), info))
        return failed("gravar", error);
    if (!S_ISREG(info.st_mode))
        return notAFile();
    m_kind = fileSystemKind(info.st_dev);
    // A file the user may not write is refused, as the old program did,
    // whichever way it would be saved. A share that holds no mode of a
    // file's own shows in the write bits whether the share lets it be
    // written (its read-only attribute), for the user who mounted it: that
    // spares a question gvfs takes a round trip to the server to answer.
    if (m_kind.holdsNoMetadata) {
        if ((info.st_mode & S_IWUSR) == 0)
            return failed("gravar", EACCES);
    } else if (::faccessat(folder, m_name.constData(), W_OK, AT_EACCESS) != 0) {
        return failed("gravar", errno);
    }
    if (info.st_nlink == 1) {
        // Opened for reading only, to copy what it is (where the file
        // system holds anything to copy): a share that opens files for
        // writing only to replace them still lets them be replaced. Should
        // the name become a link or a pipe after the look above, the open
        // fails, or returns at once without waiting for a writer, and the
        // check after it refuses what was opened. A file the user may write
        // but not read cannot be copied: it is written in place, which keeps
        // all it is, as the old program wrote every file.
        std::optional<FileDescriptor> original;
        bool readable = true;
        if (!m_kind.holdsNoMetadata) {
            original.emplace(::openat(folder, m_name.constData(),
                                      O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
            readable = original->fd() >= 0;
            if (!readable && errno != EACCES)
                return failed("gravar", errno);
            if (readable) {
                if (::fstat(original->fd(), &info) != 0)
                    return failed("gravar", errno);
                if (!S_ISREG(info.st_mode))
                    return notAFile();
            }
        }
        if (readable) {
            if (const SaveFailure failure = beginReplacement(original ? original->fd() : -1, info))
                return failure;
            if (m_temporary)
                return {};
        }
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

// A new file beside the old one, given what the old one is (`original` is
// its descriptor, -1 where the file system holds nothing to give). Without
// a failure and without m_temporary, the new file cannot be all the old one
// was and the old file is to be written in place.
SaveFailure FileSave::beginReplacement(int original, const struct stat& info)
{
    m_temporary = std::make_unique<TemporaryFile>(m_folder->fd(), m_name, 0600);
    if (const int error = m_temporary->error()) {
        m_temporary.reset();
        // A folder the user may not write (a shop's shared folder where
        // only the files are the user's) takes no new file: the file itself
        // is written, as the old program did.
        return error == EACCES ? SaveFailure{} : failed("criar", error);
    }
    if (firstSaveInThisRun(m_folderPath, m_name))
        m_temporary->removeStaleCopies();
    if (original < 0)
        return {};
    const int error = copyMetadata(original, info, m_temporary->fd());
    if (error != 0 && !cannotBeGiven(error))
        return failed("gravar", error);
    if (error != 0)
        m_temporary.reset();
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
        // A file already as long as its new content is not cut: smbnetfs
        // answers any cut with an I/O error after 4 s.
        struct stat now;
        if (::fstat(m_inPlace->fd(), &now) != 0)
            return failed("gravar", errno);
        if (now.st_size == length)
            return {};
        if (::ftruncate(m_inPlace->fd(), length) != 0)
            return failed("gravar", errno);
        if (const int error = syncFile(m_inPlace->fd()))
            return failed("gravar", error);
        return {};
    }
    if (const int error = syncFile(m_temporary->fd()))
        return failed("gravar", error);
    if (const SaveFailure failure = givenUp())
        return failure;
    if (const int error = m_newName ? m_temporary->linkAsTarget() : m_temporary->replaceTarget())
        return failed("gravar", error);
    if (m_kind.syncsFolders) {
        if (const int error = syncFolder(m_folder->fd()))
            return failed("sincronizar", error);
    }
    return {};
}
