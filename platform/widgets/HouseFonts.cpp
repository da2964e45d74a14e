#include "platform/widgets/HouseFonts.h"

#include <QApplication>
#include <QFont>

namespace {

const QString kSans = QStringLiteral("Arial");

} // namespace

void substituteHouseFonts()
{
    // Arial's metrics are Liberation Sans's. The windows were laid out in the
    // narrow MS Sans Serif, whose texts are about as wide as Liberation Sans
    // Narrow's at the same pixel size; in the wider Liberation Sans the
    // longer labels run into their fields.
    QFont::insertSubstitution(kSans, QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"),
                              QStringLiteral("Liberation Sans Narrow"));
}

void useHouseSansFont()
{
    QFont fonte = QApplication::font();
    fonte.setFamily(kSans);
    QApplication::setFont(fonte);
}
