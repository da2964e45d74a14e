#include "data/LeituraDoRegistro.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

RegistroLido lerRegistro(int fd, TRegistroCliente& registro, QByteArray* lidos)
{
    char buffer[kTamanhoRegistro];
    RegistroLido lido;
    while (lido.bytes < kTamanhoRegistro) {
        const ssize_t n = ::read(fd, buffer + lido.bytes, kTamanhoRegistro - lido.bytes);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            lido.estado = EstadoDoArquivo::Ilegivel;
            lido.erro = errno;
            return lido;
        }
        if (n == 0)
            break;
        lido.bytes += std::size_t(n);
    }
    if (lidos)
        *lidos = QByteArray(buffer, qsizetype(lido.bytes));
    return registroDe(buffer, lido.bytes, registro);
}

RegistroLido registroDe(const char* bytes, std::size_t n, TRegistroCliente& registro)
{
    RegistroLido lido;
    lido.bytes = std::min<std::size_t>(n, kTamanhoRegistro);
    if (lido.bytes == 0) {
        lido.estado = EstadoDoArquivo::Vazio;
    } else if (lido.bytes < kTamanhoRegistro) {
        lido.estado = EstadoDoArquivo::Danificado;
    } else {
        lido.estado = EstadoDoArquivo::Registro;
        std::memcpy(&registro, bytes, kTamanhoRegistro);
    }
    return lido;
}
