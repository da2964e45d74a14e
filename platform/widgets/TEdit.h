#pragma once

#include <QLineEdit>
#include <QValidator>

// Guards what the user types or pastes into a data field: characters the data
// file cannot hold (no Windows-1252 form) are dropped, and typing stops at the
// field's limit. Text the program sets is not checked, so a field can show a
// stored text longer than what may be typed into it.
class DataFieldValidator : public QValidator {
    Q_OBJECT
public:
    // limit 0 means no typing limit.
    DataFieldValidator(QLineEdit* field, int limit);
    void setLimit(int limit) { m_limit = limit; }
    int limit() const { return m_limit; }
    State validate(QString& input, int& pos) const override;

private:
    int m_limit;
    qsizetype m_accepted = 0; // length of the field's text before the change under way
};

// A single-line data field that reports double-clicks. Its maxLength is the
// typing limit only: QLineEdit's own limit would also cut text set by the
// program. Set texts through TEdit::setText, which shows them whole.
class TEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(int maxLength READ maxLength WRITE setMaxLength)
public:
    explicit TEdit(QWidget* parent = nullptr);

    int maxLength() const { return m_validator->limit(); }
    void setMaxLength(int limit) { m_validator->setLimit(limit); }
    void setText(const QString& text);

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    DataFieldValidator* m_validator;
};
