#include "data/ArquivoDados.h"

#include "data/FileSave.h"
#include "data/SaveFailureReason.h"
#include "platform/runtime/Failures.h"
#include "platform/runtime/NativeNames.h"

#include <cerrno>
#include <unistd.h>

namespace {

int writeRecord(int fd, const TRegistroCliente& registro)
{
    const char* bytes = reinterpret_cast<const char*>(&registro);
    std::size_t done = 0;
    while (done < kTamanhoRegistro) {
        const ssize_t n = ::pwrite(fd, bytes + done, kTamanhoRegistro - done, off_t(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;
        done += std::size_t(n);
    }
    return 0;
}

} // namespace

void GravarArquivo(const QString& path, const TRegistroCliente& registro)
{
    bool copiaDeixada = false;
    GravarArquivo(path, registro, copiaDeixada);
}

void GravarArquivo(const QString& path, const TRegistroCliente& registro, bool& copiaDeixada)
{
    copiaDeixada = false;
    FileSave save(NativeNames::encode(path));
    const auto fail = [&](const SaveFailure& failure) {
        copiaDeixada = !save.discardNewFile();
        raiseSaveFailure(path, failure);
    };
    if (const SaveFailure failure = save.begin())
        fail(failure);
    if (const int error = writeRecord(save.fd(), registro))
        fail({"gravar", error});
    if (const SaveFailure failure = save.finish(off_t(kTamanhoRegistro)))
        fail(failure);
}
