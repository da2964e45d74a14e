#pragma once

#include <QString>

// The text with its accents taken off and its letter case folded, so that
// "joao" and "JOÃO" compare equal: each character is decomposed and its
// combining marks dropped ("ç" becomes "c", "ã" becomes "a").
QString foldAccentsAndCase(const QString& text);
