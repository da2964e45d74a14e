#pragma once

// What the tool's exit status tells a script.
enum ExitCode : int {
    kSuccess = 0,
    kFailure = 1,    // some file could not be read, or check found a fault
    kUsageError = 2, // unknown command, option or a missing argument
};
