#include "tests/support/core/Nobody.h"

#include <grp.h>
#include <unistd.h>

bool becomeNobody()
{
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNogroup) == 0 && ::setuid(kNobody) == 0 &&
           ::geteuid() != 0 && ::setuid(0) != 0;
}
