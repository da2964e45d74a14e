#pragma once

#include <sys/types.h>

// Root ignores file permissions, so as root a check of them would prove
// nothing: the process first becomes the unprivileged "nobody".
inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNogroup = 65534;

// Drops every group and becomes nobody for good; false if any step failed or
// the process could still take root back.
bool becomeNobody();
