#include "platform/widgets/shell/AccessibleLineEdit.h"

#include "platform/widgets/shell/AccessibleNames.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QList>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

QAccessibleInterface* lineEditFactory(const QString& /*className*/, QObject* object)
{
    if (auto* field = qobject_cast<QLineEdit*>(object))
        return new AccessibleLineEdit(field);
    return nullptr;
}

// Where the text is cut into pieces of the given kind, from 0 to its length:
// piece i runs from cuts[i] to cuts[i + 1]. Words and sentences are cut
// where one begins or ends, so the spaces between them are pieces of their
// own; a single-line field is one line.
QList<int> cutsOf(const QString& text, QAccessible::TextBoundaryType boundaryType)
{
    const auto length = static_cast<int>(text.size());
    QList<int> cuts{0};
    if (length == 0)
        return cuts;
    QTextBoundaryFinder::BoundaryType type = QTextBoundaryFinder::Grapheme;
    switch (boundaryType) {
    case QAccessible::CharBoundary:
        break;
    case QAccessible::WordBoundary:
        type = QTextBoundaryFinder::Word;
        break;
    case QAccessible::SentenceBoundary:
        type = QTextBoundaryFinder::Sentence;
        break;
    default:
        cuts.append(length);
        return cuts;
    }
    QTextBoundaryFinder finder(type, text);
    const auto itemEdge = QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem;
    // Each step moves strictly forward and the finder answers -1 past the
    // end, so this ends after at most one step per character.
    for (qsizetype at = finder.toNextBoundary(); at > 0 && at < length;
         at = finder.toNextBoundary()) {
        if (type == QTextBoundaryFinder::Grapheme || (finder.boundaryReasons() & itemEdge))
            cuts.append(static_cast<int>(at));
    }
    cuts.append(length);
    return cuts;
}

} // namespace

AccessibleLineEdit::AccessibleLineEdit(QLineEdit* field)
    : QAccessibleWidget(field, QAccessible::EditableText)
{
}

void AccessibleLineEdit::install()
{
    QAccessible::installFactory(lineEditFactory);
}

QLineEdit* AccessibleLineEdit::field() const
{
    return static_cast<QLineEdit*>(widget());
}

QString AccessibleLineEdit::shownText() const
{
    return field()->echoMode() == QLineEdit::Normal ? field()->text() : field()->displayText();
}

void* AccessibleLineEdit::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString AccessibleLineEdit::text(QAccessible::Text type) const
{
    if (type == QAccessible::Value)
        return shownText();
    QString text = QAccessibleWidget::text(type);
    if (type == QAccessible::Name && text.isEmpty())
        text = field()->placeholderText();
    return text;
}

void AccessibleLineEdit::setText(QAccessible::Text type, const QString& text)
{
    if (type != QAccessible::Value) {
        QAccessibleWidget::setText(type, text);
        return;
    }
    replaceText(0, characterCount(), text);
}

QAccessible::State AccessibleLineEdit::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !field()->isReadOnly();
    state.readOnly = field()->isReadOnly();
    state.passwordEdit = field()->echoMode() != QLineEdit::Normal;
    state.selectableText = true;
    return state;
}

QList<std::pair<QAccessibleInterface*, QAccessible::Relation>>
AccessibleLineEdit::relations(QAccessible::Relation match) const
{
    auto related = QAccessibleWidget::relations(match);
    const QString own = field()->accessibleName();
    if (own.isEmpty())
        return related;
    related.removeIf([&own](const std::pair<QAccessibleInterface*, QAccessible::Relation>& one) {
        return (one.second & QAccessible::Label) &&
               AccessibleNames::spoken(one.first->text(QAccessible::Name)) != own;
    });
    return related;
}

void AccessibleLineEdit::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !field()->hasSelectedText())
        return;
    *startOffset = field()->selectionStart();
    *endOffset = field()->selectionEnd();
}

int AccessibleLineEdit::selectionCount() const
{
    return field()->hasSelectedText() ? 1 : 0;
}

void AccessibleLineEdit::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void AccessibleLineEdit::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        field()->deselect();
}

void AccessibleLineEdit::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    const int length = characterCount();
    startOffset = std::clamp(startOffset, 0, length);
    endOffset = std::clamp(endOffset, 0, length);
    field()->setSelection(startOffset, endOffset - startOffset);
}

int AccessibleLineEdit::cursorPosition() const
{
    return field()->cursorPosition();
}

void AccessibleLineEdit::setCursorPosition(int position)
{
    field()->setCursorPosition(position);
}

QString AccessibleLineEdit::text(int startOffset, int endOffset) const
{
    const QString text = shownText();
    const auto length = static_cast<int>(text.size());
    if (endOffset == -1)
        endOffset = length;
    startOffset = std::clamp(startOffset, 0, length);
    endOffset = std::clamp(endOffset, startOffset, length);
    return text.mid(startOffset, endOffset - startOffset);
}

int AccessibleLineEdit::resolved(int offset) const
{
    if (offset == -2)
        return cursorPosition();
    if (offset == -1)
        return characterCount();
    return offset;
}

QString AccessibleLineEdit::piece(int offset, QAccessible::TextBoundaryType boundaryType, int step,
                                  int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = -1;
    const QString text = shownText();
    const auto length = static_cast<int>(text.size());
    offset = resolved(offset);
    if (length == 0 || offset < 0 || offset > length)
        return {};
    const QList<int> cuts = cutsOf(text, boundaryType);
    const auto pieces = static_cast<int>(cuts.size()) - 1;
    // The caret after the last letter stands on the last word or sentence,
    // which is what a reader says after Ctrl+Right; there is no character there.
    int index = 0;
    if (offset == length)
        index = boundaryType == QAccessible::CharBoundary ? pieces : pieces - 1;
    else
        index =
            static_cast<int>(std::upper_bound(cuts.cbegin(), cuts.cend(), offset) - cuts.cbegin()) -
            1;
    index += step;
    if (index < 0 || index >= pieces)
        return {};
    *startOffset = cuts.at(index);
    *endOffset = cuts.at(index + 1);
    return text.mid(*startOffset, *endOffset - *startOffset);
}

QString AccessibleLineEdit::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const
{
    return piece(offset, boundaryType, -1, startOffset, endOffset);
}

QString AccessibleLineEdit::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const
{
    return piece(offset, boundaryType, +1, startOffset, endOffset);
}

QString AccessibleLineEdit::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const
{
    return piece(offset, boundaryType, 0, startOffset, endOffset);
}

int AccessibleLineEdit::characterCount() const
{
    return static_cast<int>(shownText().size());
}

QRect AccessibleLineEdit::characterRect(int offset) const
{
    const QString text = shownText();
    if (offset < 0 || offset >= text.size())
        return {};
    // The field tells only where its caret is drawn; the text's origin, and
    // so any character's place, follows from the caret's.
    const QFontMetrics metrics(field()->font());
    const QRect caret = field()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int origin =
        caret.center().x() - metrics.horizontalAdvance(text.left(field()->cursorPosition()));
    const QRect inField(origin + metrics.horizontalAdvance(text.left(offset)), caret.top(),
                        metrics.horizontalAdvance(text.mid(offset, 1)), caret.height());
    return inField.translated(field()->mapToGlobal(QPoint(0, 0)));
}

int AccessibleLineEdit::offsetAtPoint(const QPoint& point) const
{
    const QPoint inField = field()->mapFromGlobal(point);
    if (!field()->rect().contains(inField))
        return -1;
    return field()->cursorPositionAt(inField);
}

void AccessibleLineEdit::scrollToSubstring(int startIndex, int endIndex)
{
    field()->setCursorPosition(endIndex);
    field()->setCursorPosition(startIndex);
}

QString AccessibleLineEdit::attributes(int /*offset*/, int* startOffset, int* endOffset) const
{
    // One run of plain text without attributes of its own.
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void AccessibleLineEdit::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void AccessibleLineEdit::insertText(int offset, const QString& text)
{
    replaceText(offset, offset, text);
}

void AccessibleLineEdit::replaceText(int startOffset, int endOffset, const QString& text)
{
    if (field()->isReadOnly())
        return;
    const int length = static_cast<int>(field()->text().size());
    startOffset = std::clamp(startOffset, 0, length);
    endOffset = std::clamp(endOffset, startOffset, length);
    field()->setSelection(startOffset, endOffset - startOffset);
    field()->insert(text);
}
