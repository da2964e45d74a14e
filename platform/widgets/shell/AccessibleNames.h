#pragma once

#include <QString>

class QWidget;

// Names for screen readers, which read a control by its accessible name.
namespace AccessibleNames {

// A label's text as a person hears it: without the '&' that marks a
// mnemonic ("&&" is a plain '&'), without the colon that ends it, and with
// runs of spaces as one.
QString spoken(const QString& labelText);

// Every control below root that a label is tied to (its buddy) and that has
// no name of its own is named by that label. A combo box's own text field
// gets the same name, since it holds the focus for the box.
void nameByLabels(QWidget* root);

// Every widget below root with a hint of its own, its pop-up shown or not, is
// described by the hint's long part, the text the status bar shows under the
// mouse, so that a reader gives it to the keyboard too. A button that shows a
// picture only is also named by the short part. Names and descriptions of
// their own stay.
void nameByHints(QWidget* root);

} // namespace AccessibleNames
