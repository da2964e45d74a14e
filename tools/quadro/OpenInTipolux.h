#pragma once

#include <QByteArray>
#include <QString>

// Opens a client file in the window program, "tipolux FILE", started
// directly over the name's bytes and left running on its own. The program is looked for next to
// this one first (an installed pair, or a build folder), then on the PATH.
// Returns an empty text, or what went wrong in words for the shop.
QString openInTipolux(const QByteArray& nativePath);

// Where "tipolux" would be started from, or empty when it is nowhere.
QString tipoluxProgram();
