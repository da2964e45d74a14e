#include "tools/dgr/DestinoDaSaida.h"

#include "platform/runtime/NativeNames.h"
#include "tools/common/FailureReason.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray pastaDe(const QByteArray& caminho)
{
    const qsizetype barra = caminho.lastIndexOf('/');
    if (barra < 0)
        return QByteArrayLiteral(".");
    return barra == 0 ? QByteArrayLiteral("/") : caminho.left(barra);
}

bool sincronizarPasta(const QByteArray& pasta)
{
    const int fd = ::open(pasta.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

DestinoDaSaida::DestinoDaSaida(const QString& nome) : m_nativo(NativeNames::encode(nome)) {}

DestinoDaSaida::~DestinoDaSaida()
{
    desistir();
}

bool DestinoDaSaida::falhar(int codigo)
{
    m_motivo = failureReason(codigo);
    return false;
}

bool DestinoDaSaida::abrir()
{
    struct stat info;
    if (::stat(m_nativo.constData(), &info) != 0) {
        if (errno != ENOENT)
            return falhar(errno);
        return abrirSubstituto(m_nativo);
    }
    if (S_ISDIR(info.st_mode))
        return falhar(EISDIR);
    if (!S_ISREG(info.st_mode))
        return abrirFluxo();
    char resolvido[PATH_MAX];
    if (!::realpath(m_nativo.constData(), resolvido))
        return falhar(errno);
    return abrirSubstituto(QByteArray(resolvido));
}

bool DestinoDaSaida::abrirFluxo()
{
    // Without O_CREAT and O_TRUNC: the node stays what it is. Opening a pipe
    // waits for its reader, as a shell's redirection does.
    const int fd = ::open(m_nativo.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return falhar(errno);
    struct stat info;
    if (::fstat(fd, &info) != 0 || S_ISREG(info.st_mode)) {
        // A regular file was put in the device's place meanwhile: replace it
        // as any other file, rather than write over its old bytes.
        ::close(fd);
        return abrir();
    }
    m_terminal = ::isatty(fd) == 1;
    if (!m_arquivo.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                        QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        m_motivo = m_arquivo.errorString();
        return false;
    }
    return true;
}

bool DestinoDaSaida::abrirSubstituto(const QByteArray& finalNativo)
{
    m_final = finalNativo;
    QByteArray modelo = m_final + QByteArrayLiteral(".XXXXXX");
    const int fd = ::mkstemp(modelo.data());
    if (fd < 0)
        return falhar(errno);
    m_temporario = modelo;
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
    if (::fchmod(fd, modo) != 0 || !m_arquivo.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                                                   QFileDevice::AutoCloseHandle)) {
        const int erro = errno;
        ::close(fd);
        desistir();
        return falhar(erro);
    }
    return true;
}

bool DestinoDaSaida::concluir()
{
    if (m_temporario.isEmpty()) {
        m_arquivo.close();
        return true;
    }
    if (::fsync(m_arquivo.handle()) != 0) {
        const int erro = errno;
        desistir();
        return falhar(erro);
    }
    m_arquivo.close();
    if (::rename(m_temporario.constData(), m_final.constData()) != 0) {
        const int erro = errno;
        desistir();
        return falhar(erro);
    }
    m_temporario.clear();
    // Without this a power cut could still bring back the old table.
    if (!sincronizarPasta(pastaDe(m_final)))
        return falhar(errno);
    return true;
}

void DestinoDaSaida::desistir()
{
    m_arquivo.close();
    if (!m_temporario.isEmpty())
        ::unlink(m_temporario.constData());
    m_temporario.clear();
}
