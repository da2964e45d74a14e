#include "platform/widgets/shell/AccessibleNames.h"

#include "platform/widgets/shell/Hint.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace AccessibleNames {

QString spoken(const QString& labelText)
{
    QString text;
    for (qsizetype i = 0; i < labelText.size(); ++i) {
        if (labelText.at(i) == QLatin1Char('&') && i + 1 < labelText.size())
            ++i;
        text += labelText.at(i);
    }
    text = text.simplified();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

void nameByLabels(QWidget* root)
{
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        QWidget* control = label->buddy();
        if (!control || !control->accessibleName().isEmpty())
            continue;
        const QString name = spoken(label->text());
        control->setAccessibleName(name);
        if (auto* box = qobject_cast<QComboBox*>(control); box && box->lineEdit())
            box->lineEdit()->setAccessibleName(name);
    }
}

void nameByHints(QWidget* root)
{
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        const QString hint = Hint::of(widget);
        if (hint.isEmpty())
            continue;
        const auto* button = qobject_cast<QAbstractButton*>(widget);
        if (button && button->text().isEmpty() && widget->accessibleName().isEmpty())
            widget->setAccessibleName(Hint::shortPart(hint).trimmed());
        if (widget->accessibleDescription().isEmpty())
            widget->setAccessibleDescription(Hint::longPart(hint).trimmed());
    }
}

} // namespace AccessibleNames
