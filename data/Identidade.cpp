#include "data/Identidade.h"

#include <atomic>
#include <sys/stat.h>

namespace {

std::atomic<IdentityAnswerer::Answer> g_answer{nullptr};

qint64 nanossegundos(const struct timespec& t)
{
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

} // namespace

Identidade identidadeDe(const struct stat& info)
{
    Identidade identidade{quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size),
                          nanossegundos(info.st_mtim), nanossegundos(info.st_ctim)};
    if (const IdentityAnswerer::Answer answer = g_answer.load(std::memory_order_relaxed))
        answer(identidade);
    return identidade;
}

IdentityAnswerer::Answer IdentityAnswerer::install(Answer answer)
{
    return g_answer.exchange(answer);
}

bool mesmaVersao(const Identidade& conhecida, const Identidade& vista)
{
    if (conhecida.inode != 0)
        return conhecida == vista;
    Identidade semInode = vista;
    semInode.inode = 0;
    return conhecida == semInode;
}
