#include "TEdit.h"

#include "Windows1252.h"

#include <algorithm>

DataFieldValidator::DataFieldValidator(QLineEdit* field, int limit)
    : QValidator(field), m_limit(limit)
{
    connect(field, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_accepted = text.size(); });
}

QValidator::State DataFieldValidator::validate(QString& input, int& pos) const
{
    const auto unrepresentable = [](QChar c) { return !Windows1252::representable(c); };
    if (std::any_of(input.cbegin(), input.cend(), unrepresentable)) {
        for (qsizetype i = input.size() - 1; i >= 0; --i) {
            if (unrepresentable(input.at(i))) {
                input.remove(i, 1);
                if (i < pos)
                    --pos;
            }
        }
    }
    const qsizetype before = m_accepted;
    if (m_limit > 0 && input.size() > m_limit && input.size() > before) {
        const qsizetype excess = input.size() - std::max<qsizetype>(m_limit, before);
        const qsizetype at = std::max<qsizetype>(0, pos - excess);
        input.remove(at, excess);
        pos = int(at);
    }
    return Acceptable;
}

TEdit::TEdit(QWidget* parent) : QLineEdit(parent), m_validator(new DataFieldValidator(this, 0))
{
    setValidator(m_validator);
}

void TEdit::setText(const QString& text)
{
    // What the program sets is neither cut nor filtered, so it goes past the guard.
    setValidator(nullptr);
    QLineEdit::setText(text);
    setValidator(m_validator);
}

void TEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    emit doubleClicked();
}
