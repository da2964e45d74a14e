#include "tools/common/OutputTarget.h"

#include "data/SaveFailureReason.h"
#include "platform/runtime/FailureReason.h"
#include "platform/runtime/NativeNames.h"
#include "tools/common/Output.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

OutputTarget::OutputTarget(const QString& name, UnreadPipe unreadPipe)
    : m_native(NativeNames::encode(name)), m_unreadPipe(unreadPipe)
{
}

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
        return openSave();
    }
    if (S_ISDIR(info.st_mode))
        return fail(EISDIR);
    if (!S_ISREG(info.st_mode))
        return openStream(info.st_mode);
    return openSave();
}

bool OutputTarget::openStream(mode_t mode)
{
    // Without O_CREAT and O_TRUNC: the node stays what it is. Opening a pipe
    // waits for its reader, as a shell's redirection does, unless told not
    // to: then a pipe without one is refused (ENXIO), and the descriptor
    // blocks again for the writing, which its reader paces.
    const bool wait = m_unreadPipe == UnreadPipe::Wait;
    const int fd =
        ::open(m_native.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC | (wait ? 0 : O_NONBLOCK));
    if (fd < 0) {
        if (errno == ENXIO && S_ISFIFO(mode)) {
            m_reason = unusualFileReason(mode) + QStringLiteral(" que nenhum programa está lendo");
            return false;
        }
        return fail(errno);
    }
    if (!wait)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    struct stat info;
    if (::fstat(fd, &info) != 0 || S_ISREG(info.st_mode)) {
        // A regular file was put in the device's place meanwhile: save it
        // as any other file, rather than write over its old bytes.
        ::close(fd);
        return openSave();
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

bool OutputTarget::failSave(const SaveFailure& failure)
{
    abandon();
    m_reason = saveFailureReason(failure);
    return false;
}

bool OutputTarget::openSave()
{
    m_save = std::make_unique<FileSave>(m_native);
    if (const SaveFailure failure = m_save->begin())
        return failSave(failure);
    if (!m_file.open(m_save->fd(), QIODevice::WriteOnly | QIODevice::Unbuffered,
                     QFileDevice::DontCloseHandle)) {
        m_reason = m_file.errorString();
        abandon();
        return false;
    }
    return true;
}

bool OutputTarget::commit()
{
    if (!m_save) {
        m_file.close();
        return true;
    }
    const off_t length = off_t(m_file.pos());
    m_file.close();
    if (const SaveFailure failure = m_save->finish(length))
        return failSave(failure);
    m_save.reset();
    return true;
}

void OutputTarget::abandon()
{
    m_file.close();
    m_save.reset();
}

QString OutputTarget::writeWhole(const std::function<void(Output&)>& write)
{
    if (!open())
        return reason();
    {
        Output output(device());
        write(output);
        if (!output.flush()) {
            abandon();
            return output.reason();
        }
    }
    if (!commit())
        return reason();
    return {};
}
