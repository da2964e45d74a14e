#include "data/KnownContent.h"

#include "data/FileDescriptor.h"
#include "platform/runtime/Failures.h"
#include "platform/runtime/NativeNames.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

std::optional<QByteArray> KnownContent::current(const QString& path)
{
    // O_NONBLOCK: a pipe put at the name answers at once instead of waiting.
    const FileDescriptor file(
        ::open(NativeNames::encode(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.fd() < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        throw EInOutError(QStringLiteral("abrir"), path, errno);
    }
    QByteArray bytes(qsizetype(kTamanhoRegistro), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(file.fd(), bytes.data() + got, std::size_t(bytes.size() - got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw EInOutError(QStringLiteral("ler"), path, errno);
        }
        if (n == 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    return bytes;
}

void KnownContent::remember(const QString& path, std::optional<QByteArray> content)
{
    m_seen.insert(path, std::move(content));
}

void KnownContent::remember(const QString& path, const TRegistroCliente& registro)
{
    remember(path, QByteArray(reinterpret_cast<const char*>(&registro), kTamanhoRegistro));
}

void KnownContent::rememberCurrent(const QString& path)
{
    try {
        remember(path, current(path));
    } catch (const EInOutError&) {
        // Its reading fails and says so; until it is read, it is unseen.
        m_seen.remove(path);
    }
}

bool KnownContent::changedSince(const QString& path) const
{
    const std::optional<QByteArray> now = current(path);
    if (!now)
        return false;
    const auto seen = m_seen.constFind(path);
    return seen == m_seen.constEnd() || *seen != now;
}
