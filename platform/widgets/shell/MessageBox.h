#pragma once

#include "platform/runtime/TestHook.h"

#include <QString>
#include <Qt>

class QWidget;

// The program's plain message box: modal, centred on the screen, captioned
// with the executable's file name, no icon, one "&Ok" button that Enter and
// Esc both press, the text wrapped at half the screen's width.
namespace MessageBox {

void show(const QString& text);

// The same box with two buttons, for a step that would lose something:
// true when the user presses `proceed`; false for `cancel`, which Enter and
// Esc press, so that a hurried key loses nothing.
bool ask(const QString& text, const QString& proceed, const QString& cancel);
// The same two buttons where going on loses nothing and is what the user
// most often wants: Enter presses `proceed`, Esc still `cancel`.
bool offer(const QString& text, const QString& proceed, const QString& cancel);

// The same box, but one that holds only `owner`'s window, not the program:
// it returns at once, the window behind goes on with its work (the job
// board keeps following its folder) and the box goes away once closed. It
// is captioned `caption`, over the window it speaks for; `format` may make
// the text rich (a table of colours).
void open(QWidget* owner, const QString& caption, const QString& text,
          Qt::TextFormat format = Qt::PlainText);

// Tests answer the box instead of a person: while an answerer is set, show()
// and open() hand it the text and return at once.
inline TestHook<void(const QString& text)> answerer;
// The same for ask() and offer(): the answerer's answer is the user's.
inline TestHook<bool(const QString& text)> questionAnswerer;

} // namespace MessageBox
