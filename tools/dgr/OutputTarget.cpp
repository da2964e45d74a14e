#include "tools/dgr/OutputTarget.h"

#include "data/TemporaryFile.h"
#include "platform/runtime/NativeNames.h"
#include "tools/common/FailureReason.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

OutputTarget::OutputTarget(const QString& name) : m_native(NativeNames::encode(name)) {}

OutputTarget::~OutputTarget()
{
    abandon();
}

bool OutputTarget::fail(int errorCode)
{
    m_reason = failureReason(errorCode);
    return false;
}

bool OutputTarget::open()
{
    struct stat info;
    if (::stat(m_native.constData(), &info) != 0) {
        if (errno != ENOENT)
            return fail(errno);
        return openReplacement(m_native);
    }
    if (S_ISDIR(info.st_mode))
        return fail(EISDIR);
    if (!S_ISREG(info.st_mode))
        return openStream();
    char resolvido[PATH_MAX];
    if (!::realpath(m_native.constData(), resolvido))
        return fail(errno);
    return openReplacement(QByteArray(resolvido));
}

bool OutputTarget::openStream()
{
    // Without O_CREAT and O_TRUNC: the node stays what it is. Opening a pipe
    // waits for its reader, as a shell's redirection does.
    const int fd = ::open(m_native.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return fail(errno);
    struct stat info;
    if (::fstat(fd, &info) != 0 || S_ISREG(info.st_mode)) {
        // A regular file was put in the device's place meanwhile: replace it
        // as any other file, rather than write over its old bytes.
        ::close(fd);
        return open();
    }
    m_terminal = ::isatty(fd) == 1;
    if (!m_file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                     QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        m_reason = m_file.errorString();
        return false;
    }
    return true;
}

bool OutputTarget::openReplacement(const QByteArray& finalPath)
{
    const qsizetype slash = finalPath.lastIndexOf('/');
    const QByteArray folder = slash < 0    ? QByteArrayLiteral(".")
                              : slash == 0 ? QByteArrayLiteral("/")
                                           : finalPath.left(slash);
    const QByteArray name = finalPath.mid(slash + 1);
    // A folder the user may pass through and write but not list still takes
    // a new file: there it is opened only as a place to reach names from.
    int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && errno == EACCES)
        fd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return fail(errno);
    m_folder.emplace(fd);

    // The table gets the old file's permissions, or those of a new file.
    struct stat antigo;
    mode_t modo = 0;
    if (::fstatat(fd, name.constData(), &antigo, 0) == 0) {
        modo = antigo.st_mode & 07777;
    } else {
        const mode_t mascara = ::umask(0);
        ::umask(mascara);
        modo = 0666 & ~mascara;
    }
    removeStaleTemporaryFiles(fd, name);
    m_temporary = std::make_unique<TemporaryFile>(fd, name, 0600);
    int erro = m_temporary->error();
    if (erro == 0 && ::fchmod(m_temporary->fd(), modo) != 0)
        erro = errno;
    if (erro != 0) {
        abandon();
        return fail(erro);
    }
    if (!m_file.open(m_temporary->fd(), QIODevice::WriteOnly | QIODevice::Unbuffered,
                     QFileDevice::DontCloseHandle)) {
        m_reason = m_file.errorString();
        abandon();
        return false;
    }
    return true;
}

bool OutputTarget::commit()
{
    if (!m_temporary) {
        m_file.close();
        return true;
    }
    m_file.close();
    int erro = ::fsync(m_temporary->fd()) == 0 ? 0 : errno;
    if (erro == 0)
        erro = m_temporary->replaceTarget();
    // Without the folder's sync a power cut could still bring back the old
    // table. A file system that cannot sync a folder says EINVAL; a folder
    // opened only as a place cannot be synced by this user (EBADF).
    if (erro == 0 && ::fsync(m_folder->fd()) != 0 && errno != EINVAL && errno != EBADF)
        erro = errno;
    abandon();
    return erro == 0 || fail(erro);
}

void OutputTarget::abandon()
{
    m_file.close();
    m_temporary.reset();
    m_folder.reset();
}
