#include "data/LeituraDgr.h"

#include "platform/files/FileDescriptor.h"
#include "platform/runtime/FailureReason.h"
#include "platform/runtime/Failures.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

LeituraDgr ilegivel(int erro)
{
    LeituraDgr leitura;
    leitura.estado = EstadoDoArquivo::Ilegivel;
    leitura.erro = erro;
    leitura.motivo = failureReason(erro);
    return leitura;
}

LeituraDgr incomum(mode_t tipo)
{
    LeituraDgr leitura;
    leitura.estado = EstadoDoArquivo::Ilegivel;
    leitura.motivo = unusualFileReason(tipo);
    return leitura;
}

// The rest of a reading once the record's bytes are in: the state, the
// length the board shows and the reason of a damaged file.
void completar(LeituraDgr& leitura, const RegistroLido& lido, qint64 tamanho,
               const Identidade& identidade)
{
    leitura.estado = lido.estado;
    leitura.identidade = identidade;
    if (lido.estado == EstadoDoArquivo::Danificado) {
        leitura.tamanho = qint64(lido.bytes);
        leitura.motivo = motivoDeDanificado(leitura.tamanho);
    } else if (lido.estado == EstadoDoArquivo::Registro) {
        leitura.tamanho = qMax(tamanho, qint64(kTamanhoRegistro));
    }
}

} // namespace

LeituraDgr lerDgr(const char* caminhoNativo, QByteArray* lidos)
{
    if (lidos)
        lidos->clear();
    // The kind is asked before the open, so a device is never opened at all
    // (opening one can have effects of its own); the open does not wait on a
    // pipe that was put in the file's place meanwhile, and fstat then checks
    // what was really opened.
    struct stat info;
    if (::stat(caminhoNativo, &info) != 0)
        return ilegivel(errno);
    if (!S_ISREG(info.st_mode))
        return incomum(info.st_mode);
    const FileDescriptor arquivo(
        ::open(caminhoNativo, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (arquivo.fd() < 0)
        return ilegivel(errno);
    if (::fstat(arquivo.fd(), &info) != 0)
        return ilegivel(errno);
    if (!S_ISREG(info.st_mode))
        return incomum(info.st_mode);

    LeituraDgr leitura;
    const RegistroLido lido = lerRegistro(arquivo.fd(), leitura.registro, lidos);
    if (lido.estado == EstadoDoArquivo::Ilegivel)
        return ilegivel(lido.erro);
    completar(leitura, lido, qint64(info.st_size), identidadeDe(info));
    return leitura;
}

LeituraDgr leituraDgrDe(const QByteArray& lidos, qint64 tamanho, const Identidade& identidade)
{
    LeituraDgr leitura;
    completar(leitura, registroDe(lidos.constData(), std::size_t(lidos.size()), leitura.registro),
              tamanho, identidade);
    return leitura;
}

void falharLeitura(const QString& path, const LeituraDgr& leitura)
{
    if (leitura.erro != 0)
        throw EInOutError(QStringLiteral("ler"), path, leitura.erro);
    throw EInOutError(QStringLiteral("ler"), path, leitura.motivo);
}

QString motivoDeDanificado(qint64 bytes)
{
    return QStringLiteral("arquivo danificado: %1 bytes, um registro tem %2")
        .arg(bytes)
        .arg(kTamanhoRegistro);
}
