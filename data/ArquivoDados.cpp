#include "ArquivoDados.h"

#include "Descritor.h"
#include "Falhas.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool nomeOculto(const QString& caminho)
{
    return QFileInfo(caminho).fileName().startsWith(QLatin1Char('.'));
}

// Whether anything at all stands at the path, a dangling link included.
bool existeAlgo(const QByteArray& nativo)
{
    struct stat info;
    return ::lstat(nativo.constData(), &info) == 0;
}

} // namespace

bool ArquivoExiste(const QString& caminho)
{
    if (caminho.isEmpty() || nomeOculto(caminho))
        return false;
    struct stat info;
    if (::stat(QFile::encodeName(caminho).constData(), &info) != 0)
        return false;
    return S_ISREG(info.st_mode);
}

bool LerArquivo(const QString& caminho, TRegistroCliente& registro)
{
    const Descritor arquivo(::open(QFile::encodeName(caminho).constData(), O_RDWR | O_CLOEXEC));
    if (arquivo.fd() < 0)
        throw EInOutError(QStringLiteral("abrir"), caminho, errno);

    struct stat info;
    if (::fstat(arquivo.fd(), &info) != 0)
        throw EInOutError(QStringLiteral("consultar"), caminho, errno);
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
    const QByteArray nativo = QFile::encodeName(caminho);
    // On this platform creating over a hidden file or a folder's link would
    // empty or follow it; the old file layer refused both.
    if (existeAlgo(nativo) && !ArquivoExiste(caminho))
        throw EInOutError(QStringLiteral("criar"), caminho, EEXIST);
    const Descritor arquivo(
        ::open(nativo.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (arquivo.fd() < 0)
        throw EInOutError(QStringLiteral("criar"), caminho, errno);
}

void GravarArquivo(const QString& caminho, const TRegistroCliente& registro)
{
    const QByteArray nativo = QFile::encodeName(caminho);
    // The rename below would replace a read-only file that the old program
    // could not overwrite; keep refusing it.
    if (existeAlgo(nativo) && ::access(nativo.constData(), W_OK) != 0)
        throw EInOutError(QStringLiteral("gravar"), caminho, errno);

    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        throw EInOutError(QStringLiteral("criar"), caminho, arquivo.errorString());
    const char* bytes = reinterpret_cast<const char*>(&registro);
    // The bytes sit in the device's buffer until flush(), so a full disk shows
    // there; commit() would put the short temporary file in place even then.
    if (arquivo.write(bytes, kTamanhoRegistro) != qint64(kTamanhoRegistro) || !arquivo.flush()) {
        const QString motivo = arquivo.errorString();
        arquivo.cancelWriting();
        throw EInOutError(QStringLiteral("gravar"), caminho, motivo);
    }
    // commit() syncs too but ignores a failure; a record the disk did not
    // take must not replace the old one.
    if (::fsync(arquivo.handle()) != 0) {
        const int motivo = errno;
        arquivo.cancelWriting();
        throw EInOutError(QStringLiteral("gravar"), caminho, motivo);
    }
    if (!arquivo.commit())
        throw EInOutError(QStringLiteral("gravar"), caminho, arquivo.errorString());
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
