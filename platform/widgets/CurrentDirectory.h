#pragma once

#include <QString>

// The process's current directory, as the disk browser moves it.
namespace CurrentDirectory {

// The absolute, cleaned form of path, taken relative to the current
// directory.
QString absolute(const QString& path);

// Makes folder the current directory; raises EInOutError when it cannot be
// entered.
void enter(const QString& folder);

} // namespace CurrentDirectory
