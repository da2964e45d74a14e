#include "LeituraDgr.h"

#include "Descritor.h"
#include "Falhas.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void falhar(const char* etapa, const char* caminho, int codigo)
{
    throw EInOutError(QString::fromLatin1(etapa), QFile::decodeName(caminho), codigo);
}

} // namespace

LeituraDgr lerDgr(const char* caminhoNativo)
{
    const Descritor arquivo(::open(caminhoNativo, O_RDONLY | O_CLOEXEC));
    if (arquivo.fd() < 0)
        falhar("abrir", caminhoNativo, errno);
    struct stat info;
    if (::fstat(arquivo.fd(), &info) != 0)
        falhar("consultar", caminhoNativo, errno);
    if (S_ISDIR(info.st_mode))
        falhar("abrir", caminhoNativo, EISDIR);

    LeituraDgr leitura;
    char* destino = reinterpret_cast<char*>(&leitura.registro);
    std::size_t lidos = 0;
    while (lidos < kTamanhoRegistro) {
        const ssize_t n = ::read(arquivo.fd(), destino + lidos, kTamanhoRegistro - lidos);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            falhar("ler", caminhoNativo, errno);
        }
        if (n == 0)
            break;
        lidos += std::size_t(n);
    }
    if (lidos == 0) {
        leitura.estado = LeituraDgr::Estado::Vazio;
        leitura.tamanho = 0;
    } else if (lidos < kTamanhoRegistro) {
        leitura.estado = LeituraDgr::Estado::Danificado;
        leitura.tamanho = qint64(lidos);
    } else {
        leitura.estado = LeituraDgr::Estado::Registro;
        leitura.tamanho = qMax(qint64(info.st_size), qint64(kTamanhoRegistro));
    }
    return leitura;
}
