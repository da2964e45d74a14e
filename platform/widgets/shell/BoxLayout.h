#pragma once

#include <QList>
#include <QString>

#include <memory>

class QDialog;
class QLabel;
class QPushButton;
class QScreen;
class QWidget;

// How the program's boxes (a message, a question, the wait for a server) are
// made and laid out, so that they all look alike.

// The window a box goes in front of: the modal dialog in front if there is
// one, else the active window; nullptr when neither is there.
QWidget* boxOwner();

// A box over `owner` with a caption and a close button, which the user
// cannot resize; `name` is the object name tests find it by.
std::unique_ptr<QDialog> newBox(QWidget* owner, const QString& name, const QString& caption);

// Puts `text` over one centred row of `buttons`, keeps the box at the size
// they take, and centres it on `screen`.
void layOutBox(QDialog& box, QLabel* text, const QList<QPushButton*>& buttons,
               const QScreen* screen);
