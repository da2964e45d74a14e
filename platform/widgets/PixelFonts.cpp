#include "platform/widgets/PixelFonts.h"

#include <QCoreApplication>
#include <QEvent>
#include <QVariant>
#include <QWidget>

namespace {

const char* const kProperty = "fontPixels";

void applyTo(QWidget* widget)
{
    const QVariant pixels = widget->property(kProperty);
    if (!pixels.isValid())
        return;
    QFont font = widget->font();
    font.setPixelSize(pixels.toInt());
    // The installed face that stands for the named one, named directly: a
    // family that is not installed costs the toolkit a search of every
    // installed font for look-alikes, once for the name and once more for
    // its substitute, before it takes the substitute.
    const QString face = QFont::substitute(font.family());
    if (face.compare(font.family(), Qt::CaseInsensitive) != 0)
        font.setFamily(face);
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

PixelFontsWhileLoading::PixelFontsWhileLoading()
{
    QCoreApplication::instance()->installEventFilter(this);
}

PixelFontsWhileLoading::~PixelFontsWhileLoading()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool PixelFontsWhileLoading::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::DynamicPropertyChange && watched->isWidgetType() &&
        static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == kProperty)
        applyTo(static_cast<QWidget*>(watched));
    return false;
}
