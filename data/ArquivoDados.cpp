#include "data/ArquivoDados.h"

#include "data/Descritor.h"
#include "platform/runtime/Failures.h"
#include "platform/runtime/NativeNames.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether anything at all stands at the path, a dangling link included.
bool existeAlgo(const QByteArray& nativo)
{
    struct stat info;
    return ::lstat(nativo.constData(), &info) == 0;
}

} // namespace

bool ArquivoExiste(const QString& caminho)
{
    if (caminho.isEmpty())
        return false;
    struct stat info;
    if (::stat(NativeNames::encode(caminho).constData(), &info) != 0)
        return false;
    return S_ISREG(info.st_mode);
}

bool LerArquivo(const QString& caminho, TRegistroCliente& registro)
{
    // O_NONBLOCK: a pipe put at the name answers at once instead of waiting
    // for a writer, and is then refused as not a data file.
    const Descritor arquivo(
        ::open(NativeNames::encode(caminho).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    if (arquivo.fd() < 0)
        throw EInOutError(QStringLiteral("abrir"), caminho, errno);

    struct stat info;
    if (::fstat(arquivo.fd(), &info) != 0)
        throw EInOutError(QStringLiteral("consultar"), caminho, errno);
    if (!S_ISREG(info.st_mode))
        throw EInOutError(QStringLiteral("abrir"), caminho,
                          QStringLiteral("não é um arquivo comum"));
    if (info.st_size == 0)
        return false;

    // Read into a buffer first: a damaged file leaves the working record untouched.
    char buffer[kTamanhoRegistro];
    std::size_t lidos = 0;
    while (lidos < kTamanhoRegistro) {
        const ssize_t n = ::read(arquivo.fd(), buffer + lidos, kTamanhoRegistro - lidos);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw EInOutError(QStringLiteral("ler"), caminho, errno);
        }
        if (n == 0)
            throw EInOutError(QStringLiteral("ler"), caminho, 0);
        lidos += std::size_t(n);
    }
    std::memcpy(&registro, buffer, kTamanhoRegistro);
    return true;
}

void CriarArquivoVazio(const QString& caminho)
{
    if (caminho.isEmpty())
        return;
    const QByteArray nativo = NativeNames::encode(caminho);
    // Creating over a folder's link, a dangling link, a pipe or a device
    // would follow it, wait or feed the device; the old file layer refused
    // all that is not an ordinary file.
    if (existeAlgo(nativo) && !ArquivoExiste(caminho))
        throw EInOutError(QStringLiteral("criar"), caminho, EEXIST);
    const Descritor arquivo(
        ::open(nativo.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666));
    if (arquivo.fd() < 0)
        throw EInOutError(QStringLiteral("criar"), caminho, errno);
}

QString CompletarExtensao(const QString& nome)
{
    for (qsizetype i = nome.size() - 1; i >= 0; --i) {
        const QChar c = nome[i];
        if (c == QLatin1Char('.'))
            return nome;
        if (c == QLatin1Char(':') || c == QLatin1Char('/'))
            break;
    }
    return nome + QStringLiteral(".DGR");
}
