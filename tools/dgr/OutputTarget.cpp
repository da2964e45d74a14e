#include "tools/dgr/OutputTarget.h"

#include "platform/runtime/NativeNames.h"
#include "tools/common/FailureReason.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray folderOf(const QByteArray& caminho)
{
    const qsizetype barra = caminho.lastIndexOf('/');
    if (barra < 0)
        return QByteArrayLiteral(".");
    return barra == 0 ? QByteArrayLiteral("/") : caminho.left(barra);
}

bool syncFolder(const QByteArray& pasta)
{
    const int fd = ::open(pasta.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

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
    m_final = finalPath;
    QByteArray modelo = m_final + QByteArrayLiteral(".XXXXXX");
    const int fd = ::mkstemp(modelo.data());
    if (fd < 0)
        return fail(errno);
    m_temporary = modelo;
    // The table gets the old file's permissions, or those of a new file.
    struct stat antigo;
    mode_t modo = 0;
    if (::stat(m_final.constData(), &antigo) == 0) {
        modo = antigo.st_mode & 07777;
    } else {
        const mode_t mascara = ::umask(0);
        ::umask(mascara);
        modo = 0666 & ~mascara;
    }
    if (::fchmod(fd, modo) != 0 || !m_file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                                                QFileDevice::AutoCloseHandle)) {
        const int erro = errno;
        ::close(fd);
        abandon();
        return fail(erro);
    }
    return true;
}

bool OutputTarget::commit()
{
    if (m_temporary.isEmpty()) {
        m_file.close();
        return true;
    }
    if (::fsync(m_file.handle()) != 0) {
        const int erro = errno;
        abandon();
        return fail(erro);
    }
    m_file.close();
    if (::rename(m_temporary.constData(), m_final.constData()) != 0) {
        const int erro = errno;
        abandon();
        return fail(erro);
    }
    m_temporary.clear();
    // Without this a power cut could still bring back the old table.
    if (!syncFolder(folderOf(m_final)))
        return fail(errno);
    return true;
}

void OutputTarget::abandon()
{
    m_file.close();
    if (!m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
    m_temporary.clear();
}
