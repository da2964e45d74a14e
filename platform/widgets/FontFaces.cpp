#include "platform/widgets/FontFaces.h"

QFont installedFace(QFont font)
{
    const QString face = QFont::substitute(font.family());
    if (face.compare(font.family(), Qt::CaseInsensitive) != 0)
        font.setFamily(face);
    return font;
}
