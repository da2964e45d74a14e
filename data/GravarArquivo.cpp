#include "data/ArquivoDados.h"

#include "data/FileDescriptor.h"
#include "data/FileMetadata.h"
#include "data/TemporaryFile.h"
#include "platform/runtime/Failures.h"
#include "platform/runtime/NativeNames.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// Saving decides the way careful editors do. Replacing the file by a new one
// (written beside it, synced, renamed over it, the folder synced) keeps the
// old record whole through any failure, but only where the new file can be
// all the old one was: the folder may be written, the file has one name, and
// its owner, group, mode, ACL and extended attributes can be given to the new
// file. Otherwise the file itself is written, as the old program did.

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

[[noreturn]] void fail(const char* step, const QString& path, int error)
{
    throw EInOutError(QString::fromLatin1(step), path, error);
}

// A pipe, a device, a socket or a folder: writing there would block, feed a
// device or replace the node by a regular file. It is never opened.
[[noreturn]] void refuse(const QString& path)
{
    throw EInOutError(QStringLiteral("gravar"), path, QStringLiteral("não é um arquivo comum"));
}

int writeRecord(int fd, const TRegistroCliente& registro)
{
    const char* bytes = reinterpret_cast<const char*>(&registro);
    std::size_t done = 0;
    while (done < kTamanhoRegistro) {
        const ssize_t n = ::pwrite(fd, bytes + done, kTamanhoRegistro - done, off_t(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;
        done += std::size_t(n);
    }
    return 0;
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
int openFolder(const QByteArray& folder, const QString& path, const char* step)
{
    int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && errno == EACCES)
        fd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        fail(step, path, errno);
    return fd;
}

enum class Publish { AsNewName, OverTarget };

// Fills the new file with the record and makes it durable, then gives it the
// target's name, a free one or in place of the old file, and makes the name
// durable too.
void publish(TemporaryFile& file, int folder, Publish how, const TRegistroCliente& registro,
             const QString& path)
{
    if (const int error = writeRecord(file.fd(), registro))
        fail("gravar", path, error);
    if (const int error = syncFile(file.fd()))
        fail("gravar", path, error);
    if (const int error = how == Publish::OverTarget ? file.replaceTarget() : file.linkAsTarget())
        fail("gravar", path, error);
    if (const int error = syncFolder(folder))
        fail("sincronizar", path, error);
}

void saveNew(const QString& path, const QByteArray& native, const TRegistroCliente& registro)
{
    const Place place = split(native);
    if (place.name.isEmpty())
        fail("criar", path, EISDIR);
    const FileDescriptor folder(openFolder(place.folder, path, "criar"));
    removeStaleTemporaryFiles(folder.fd(), place.name);
    TemporaryFile file(folder.fd(), place.name, 0666);
    if (file.error() != 0)
        fail("criar", path, file.error());
    publish(file, folder.fd(), Publish::AsNewName, registro, path);
}

// False, with nothing changed, when the new file cannot be given all the old
// one is; any other failure raises and leaves the old file whole.
bool replace(const QString& path, int folder, const QByteArray& name, int original,
             const struct stat& info, const TRegistroCliente& registro)
{
    TemporaryFile file(folder, name, 0600);
    if (file.error() != 0)
        fail("criar", path, file.error());
    if (copyMetadata(original, info, file.fd()) != 0)
        return false;
    publish(file, folder, Publish::OverTarget, registro, path);
    return true;
}

// Only where replacing would lose something. The file is never emptied
// first: the new bytes go over the old ones, and the length is cut to the
// record's only once they are on the disk. The 1212 bytes at the start lie
// in one page of the file's cache, which a kill cannot leave half copied, and
// a longer file killed before its cut holds the new record in its first 1212
// bytes, which is all a reader takes. What this way cannot
// promise is the old record after a failing disk: a write or sync that fails
// can leave part of the new record over the old one. Rewriting a file's own
// blocks needs no free space, so a full disk seldom gets that far; and a file
// that grew (an empty one, as a new name's file is until its first save) is
// cut back to its old length.
void writeInPlace(const QString& path, int fd, const struct stat& info,
                  const TRegistroCliente& registro)
{
    if (const int error = writeRecord(fd, registro)) {
        if (info.st_size < off_t(kTamanhoRegistro)) {
            // The write's own error is the one to report.
            [[maybe_unused]] const int cut = ::ftruncate(fd, info.st_size);
        }
        fail("gravar", path, error);
    }
    if (const int error = syncFile(fd))
        fail("gravar", path, error);
    if (::ftruncate(fd, off_t(kTamanhoRegistro)) != 0)
        fail("gravar", path, errno);
    if (const int error = syncFile(fd))
        fail("gravar", path, error);
}

void saveExisting(const QString& path, const QByteArray& native, const TRegistroCliente& registro)
{
    // Through links to the file itself: its own folder is where a
    // replacement goes. A dangling link fails here (ENOENT).
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(native.constData(), nullptr),
                                                           &std::free);
    if (!real)
        fail("gravar", path, errno);
    const Place place = split(QByteArray(real.get()));
    const FileDescriptor folder(openFolder(place.folder, path, "gravar"));

    struct stat info;
    if (::fstatat(folder.fd(), place.name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        fail("gravar", path, errno);
    if (!S_ISREG(info.st_mode))
        refuse(path);
    // Should the name become a link or a pipe after the look above, the open
    // fails, or returns at once without waiting for a reader, and the check
    // after it refuses what was opened. Without O_TRUNC nothing changes yet;
    // a file the user may not write is refused here, as the old program did.
    const FileDescriptor file(::openat(folder.fd(), place.name.constData(),
                                       O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (file.fd() < 0)
        fail("gravar", path, errno);
    if (::fstat(file.fd(), &info) != 0)
        fail("gravar", path, errno);
    if (!S_ISREG(info.st_mode))
        refuse(path);

    removeStaleTemporaryFiles(folder.fd(), place.name);
    const bool folderWritable = ::faccessat(folder.fd(), ".", W_OK | X_OK, AT_EACCESS) == 0;
    if (info.st_nlink == 1 && folderWritable &&
        replace(path, folder.fd(), place.name, file.fd(), info, registro))
        return;
    writeInPlace(path, file.fd(), info, registro);
}

} // namespace

void GravarArquivo(const QString& path, const TRegistroCliente& registro)
{
    const QByteArray native = NativeNames::encode(path);
    struct stat info;
    if (::lstat(native.constData(), &info) == 0)
        saveExisting(path, native, registro);
    else if (errno == ENOENT)
        saveNew(path, native, registro);
    else
        fail("gravar", path, errno);
}
