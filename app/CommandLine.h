#pragma once

#include <QString>

#include <optional>

// The one argument the program takes: a data file to open at start-up, as
// the desktop passes it when a ".DGR" file is opened from the file manager.
// Read from what the toolkit left in argv once it took its own options
// (-platform, -style and the like); "--" before the name lets a name that
// begins with "-" through. The name is the system's bytes, decoded so that a
// name that is not UTF-8 still reaches its file.
std::optional<QString> fileToOpen(int argc, char** argv);
