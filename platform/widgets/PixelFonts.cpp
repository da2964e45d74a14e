#include "PixelFonts.h"

#include <QVariant>
#include <QWidget>

namespace {

void applyTo(QWidget* widget)
{
    const QVariant pixels = widget->property("fontPixels");
    if (!pixels.isValid())
        return;
    QFont font = widget->font();
    font.setPixelSize(pixels.toInt());
    widget->setFont(font);
}

} // namespace

void applyPixelFonts(QWidget* root)
{
    // Parents first, so a child's own size is set after its parent's.
    applyTo(root);
    for (QWidget* widget : root->findChildren<QWidget*>())
        applyTo(widget);
}
