#include "platform/widgets/HouseFonts.h"

#include <QApplication>

namespace {

// The faces with the metrics of the old desktop's Arial and MS Sans Serif.
const QString kSans = QStringLiteral("Liberation Sans");
const QString kSansNarrow = QStringLiteral("Liberation Sans Narrow");

} // namespace

void substituteHouseFonts()
{
    // Arial's metrics are Liberation Sans's. The windows were laid out in the
    // narrow MS Sans Serif, whose texts are about as wide as Liberation Sans
    // Narrow's at the same pixel size; in the wider Liberation Sans the
    // longer labels run into their fields.
    QFont::insertSubstitution(QStringLiteral("Arial"), kSans);
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), kSansNarrow);
}

void useHouseSansFont()
{
    // Named as installed, not as the old desktop's face: every font made
    // from the application's would go through the substitution again.
    QFont fonte = QApplication::font();
    fonte.setFamily(kSans);
    QApplication::setFont(fonte);
}

QFont installedFace(QFont font)
{
    const QString face = QFont::substitute(font.family());
    if (face.compare(font.family(), Qt::CaseInsensitive) != 0)
        font.setFamily(face);
    return font;
}
