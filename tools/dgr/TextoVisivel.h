#pragma once

#include <QString>

// The text made safe for one line of a terminal: a control character (a line
// break inside a text, or an escape sequence a foreign program left in a
// file) is shown as its visible symbol, such as "␊" for a line break,
// instead of being sent to the terminal.
QString textoVisivel(const QString& texto);
