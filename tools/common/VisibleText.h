#pragma once

#include <QString>

// The text made safe for one line of a terminal: a control character (a line
// break inside a text, or an escape sequence a foreign program left in a
// file) is shown as its visible symbol, such as "␊" for a line break,
// instead of being sent to the terminal. A byte of a name that is not UTF-8
// (carried as a lone surrogate, see NativeNames) is shown as its
// Windows-1252 character.
QString visibleText(const QString& text);

// A file name as a person reads it on one line: its parts that are not UTF-8
// read as Windows-1252, then its control characters made visible.
QString visibleName(const QString& name);
