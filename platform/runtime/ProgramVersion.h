#pragma once

#include <QString>

// What "--version" prints for each of the programs: its name and the
// project's version, then its licence, as the GNU programs do.
QString versionText(const QString& program);
