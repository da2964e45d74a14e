#pragma once

#include <QString>

#include <functional>

// The program's plain message box: modal, centred on the screen, captioned
// with the executable's file name, no icon, one "&Ok" button that Enter and
// Esc both press, the text wrapped at half the screen's width.
namespace MessageBox {

void show(const QString& text);

// Tests answer the box instead of a person: while a responder is set, show()
// hands it the text and returns at once. Pass nullptr to show real boxes again.
void setResponder(std::function<void(const QString& text)> responder);

} // namespace MessageBox
