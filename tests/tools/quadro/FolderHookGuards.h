#pragma once

#include "data/Identidade.h"
#include "tests/support/core/HookGuard.h"
#include "tools/quadro/DesktopFolder.h"
#include "tools/quadro/FileAccessProbe.h"
#include "tools/quadro/InotifyCalls.h"

// Guards for the board's own hooks; each puts back what it replaced when the
// test ends, whatever way.

// Watches every call the board makes into the file system.
using ProbeGuard = HookGuard<&FileAccessProbe::install>;

// Shows the files' times as a file system that keeps coarser ones would.
using IdentityGuard = HookGuard<&IdentityAnswerer::install>;

// Stands in for the system's inotify calls (a limit reached).
using InotifyGuard = HookGuard<&InotifyCalls::install>;

// Answers the board's call to the desktop's file manager.
using FolderOpenerGuard = HookGuard<&DesktopFolder::answerer>;
