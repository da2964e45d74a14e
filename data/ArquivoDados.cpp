#include "data/ArquivoDados.h"

#include "data/LeituraDgr.h"
#include "platform/files/FileDescriptor.h"
#include "platform/runtime/Failures.h"
#include "platform/runtime/NativeNames.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether anything at all stands at the path, a dangling link included.
bool existsAnything(const QByteArray& native)
{
    struct stat info;
    return ::lstat(native.constData(), &info) == 0;
}

} // namespace

bool ArquivoExiste(const QString& path)
{
    if (path.isEmpty())
        return false;
    struct stat info;
    if (::stat(NativeNames::encode(path).constData(), &info) != 0)
        return false;
    return S_ISREG(info.st_mode);
}

bool LerArquivo(const QString& path, TRegistroCliente& registro)
{
    std::optional<QByteArray> lidos;
    return LerArquivo(path, registro, lidos);
}

bool LerArquivo(const QString& path, TRegistroCliente& registro, std::optional<QByteArray>& lidos)
{
    lidos.reset();
    QByteArray bytes;
    const LeituraDgr leitura = lerDgr(NativeNames::encode(path).constData(), &bytes);
    if (leitura.estado == EstadoDoArquivo::Ilegivel)
        falharLeitura(path, leitura);
    lidos = bytes;
    // A damaged file leaves the working record untouched.
    if (leitura.estado == EstadoDoArquivo::Danificado)
        falharLeitura(path, leitura);
    if (leitura.estado == EstadoDoArquivo::Vazio)
        return false;
    registro = leitura.registro;
    return true;
}

void CriarArquivoVazio(const QString& path)
{
    if (path.isEmpty())
        return;
    const QByteArray native = NativeNames::encode(path);
    // Creating over a folder's link, a dangling link, a pipe or a device
    // would follow it, wait or feed the device; the old file layer refused
    // all that is not an ordinary file.
    if (existsAnything(native) && !ArquivoExiste(path))
        throw EInOutError(QStringLiteral("criar"), path, EEXIST);
    const FileDescriptor file(
        ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666));
    if (file.fd() < 0)
        throw EInOutError(QStringLiteral("criar"), path, errno);
}

QString CompletarExtensao(const QString& name)
{
    for (qsizetype i = name.size() - 1; i >= 0; --i) {
        const QChar c = name[i];
        if (c == QLatin1Char('.'))
            return name;
        if (c == QLatin1Char(':') || c == QLatin1Char('/'))
            break;
    }
    return name + QStringLiteral(".DGR");
}
