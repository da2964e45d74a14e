#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

// Types a text into a widget one key event per character, accents and all
// (QTest::keyClicks takes plain ASCII only).
inline void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}
