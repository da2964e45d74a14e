#include "data/Identidade.h"

#include <sys/stat.h>

namespace {

qint64 nanossegundos(const struct timespec& t)
{
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

} // namespace

Identidade identidadeDe(const struct stat& info)
{
    return Identidade{quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size),
                      nanossegundos(info.st_mtim), nanossegundos(info.st_ctim)};
}
