#pragma once

#include <QString>

class QWidget;

// A hint is "short|long": the short part is the pop-up, the long part goes to
// the status bar. A hint without '|' serves as both. Widgets carry the whole
// text in their "hint" property and switch the pop-up on with "showHint",
// both settable from a window description.
namespace Hint {

QString shortPart(const QString& hint);
QString longPart(const QString& hint);

QString of(const QWidget* widget);

// The hint of the widget or, when it has none, of its nearest enclosing
// widget that has one.
QString effective(const QWidget* widget);

// Gives every widget below root whose "showHint" is on its pop-up text.
void applyPopups(QWidget* root);

} // namespace Hint
