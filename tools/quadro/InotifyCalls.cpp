#include "tools/quadro/InotifyCalls.h"

#include <sys/inotify.h>

namespace {

InotifyCalls g_calls{&::inotify_init1, &::inotify_add_watch};

} // namespace

const InotifyCalls& InotifyCalls::current()
{
    return g_calls;
}

InotifyCalls InotifyCalls::install(const InotifyCalls& calls)
{
    const InotifyCalls previous = g_calls;
    g_calls = calls;
    return previous;
}
