#pragma once

#include <QAccessibleWidget>

class QLineEdit;

// What a screen reader reads of a single-line edit field: its name, value,
// state and text, read by character, word, sentence or line, and the text
// it may change. Qt has its own for QLineEdit, but asked for the word or
// sentence at the very end of a text that ends in a letter (where the caret
// is after Ctrl+Right at the last word) it loops for ever and the window
// hangs; every answer here is worked out over the field's text alone, in
// one pass.
class AccessibleLineEdit : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit AccessibleLineEdit(QLineEdit* field);

    // Every QLineEdit, also those inside combo boxes and the classes derived
    // from it, gets this interface instead of Qt's. Call once the
    // application object exists: a factory installed later is asked first.
    static void install();

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text type, const QString& text) override;
    QAccessible::State state() const override;
    // A label tied to the field says its name, and a reader says a label
    // before the field's own name; where the field has a name of its own that
    // the label does not say (one of two fields under the same label text),
    // the label is left out, so that the reader says that name.
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match = QAccessible::AllRelations) const override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // QAccessibleEditableTextInterface: changes go through the field as
    // typing does, so its limit and its validator still hold.
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    QLineEdit* field() const;
    // The text as the field shows it: masked in a password field.
    QString shownText() const;
    // -1 stands for the end of the text and -2 for the caret.
    int resolved(int offset) const;
    // The piece of the text of the given kind that holds offset (an offset at
    // the end belongs to the last piece), moved by `step` pieces.
    QString piece(int offset, QAccessible::TextBoundaryType boundaryType, int step,
                  int* startOffset, int* endOffset) const;
};
