#include "tools/quadro/FileAccessProbe.h"

#include <atomic>

namespace {

std::atomic<FileAccessProbe::Observer> g_observer{nullptr};

} // namespace

void FileAccessProbe::note(const char* what)
{
    if (const Observer observer = g_observer.load(std::memory_order_relaxed))
        observer(what);
}

FileAccessProbe::Observer FileAccessProbe::install(Observer observer)
{
    return g_observer.exchange(observer);
}
