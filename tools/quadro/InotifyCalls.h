#pragma once

#include <cstdint>

// The two calls that set up a folder's watch, behind pointers so a test can
// play a system whose inotify limits are reached (fs.inotify.max_user_instances
// for the first, max_user_watches for the second) without lowering the
// machine's own limits.
struct InotifyCalls {
    int (*init)(int flags);
    int (*addWatch)(int fd, const char* path, uint32_t mask);

    static const InotifyCalls& current();
    // Installs `calls` and gives back the ones it replaced.
    static InotifyCalls install(const InotifyCalls& calls);
};
