#include "platform/widgets/shell/Hint.h"

#include <QVariant>
#include <QWidget>

namespace Hint {

QString shortPart(const QString& hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.left(bar);
}

QString longPart(const QString& hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}

QString of(const QWidget* widget)
{
    return widget->property("hint").toString();
}

QString effective(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        QString hint = of(widget);
        if (!hint.isEmpty())
            return hint;
    }
    return QString();
}

void applyPopups(QWidget* root)
{
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->property("showHint").toBool())
            continue;
        widget->setToolTip(shortPart(of(widget)));
    }
}

} // namespace Hint
