#include "TextoVisivel.h"

QString textoVisivel(const QString& texto)
{
    QString visivel = texto;
    for (QChar& c : visivel) {
        const char16_t u = c.unicode();
        if (u < 0x20)
            c = QChar(char16_t(0x2400 + u)); // the control pictures block
        else if (u == 0x7F)
            c = QChar(char16_t(0x2421));
        else if (u >= 0x80 && u < 0xA0)
            c = QChar(QChar::ReplacementCharacter);
    }
    return visivel;
}
