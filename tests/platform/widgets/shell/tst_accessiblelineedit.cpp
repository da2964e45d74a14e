#include "platform/widgets/shell/AccessibleLineEdit.h"
#include "tests/support/widgets/TipoluxTestMain.h"

#include <QAccessible>
#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <QVBoxLayout>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// A field of a class of its own, as the program's data fields are.
class DerivedField : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
};

// Ends the test run with a message if a reader's question is not answered
// in a long while: a question that never returns would otherwise hold the
// run until ctest's time-out, without saying which one.
class HangWatch {
public:
    explicit HangWatch(QByteArray what) : m_what(std::move(what))
    {
        m_watch = std::thread([this] {
            std::unique_lock lock(m_mutex);
            if (!m_done.wait_for(lock, std::chrono::seconds(20), [this] { return m_answered; })) {
                std::fprintf(stderr, "no answer to %s: the window would hang\n",
                             m_what.constData());
                std::abort();
            }
        });
    }
    ~HangWatch()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_answered = true;
        }
        m_done.notify_one();
        m_watch.join();
    }
    HangWatch(const HangWatch&) = delete;
    HangWatch& operator=(const HangWatch&) = delete;

private:
    QByteArray m_what;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_answered = false;
    std::thread m_watch;
};

// The three kinds of field a reader meets: a plain one (the board's search
// box), one of a class of its own (the data fields) and the text field of an
// editable combo box (the service box).
struct Fields {
    QWidget window;
    QLineEdit* plain = new QLineEdit(&window);
    DerivedField* derived = new DerivedField(&window);
    QComboBox* box = new QComboBox(&window);

    Fields()
    {
        box->setEditable(true);
        auto* layout = new QVBoxLayout(&window);
        auto* label = new QLabel(QStringLiteral("&Nome:"), &window);
        label->setBuddy(plain);
        layout->addWidget(label);
        layout->addWidget(plain);
        layout->addWidget(derived);
        layout->addWidget(box);
    }

    QLineEdit* field(const QString& kind) const
    {
        if (kind == QLatin1String("plain"))
            return plain;
        if (kind == QLatin1String("derived"))
            return derived;
        return box->lineEdit();
    }
};

const char* boundaryName(QAccessible::TextBoundaryType type)
{
    switch (type) {
    case QAccessible::CharBoundary:
        return "character";
    case QAccessible::WordBoundary:
        return "word";
    case QAccessible::SentenceBoundary:
        return "sentence";
    case QAccessible::LineBoundary:
        return "line";
    default:
        return "other";
    }
}

} // namespace

Q_DECLARE_METATYPE(QAccessible::TextBoundaryType)

// A screen reader reads a field by character, word, sentence and line,
// before, at and after an offset. Qt's own answer for a line edit never
// returns when asked for the word or sentence at the end of a text ending in
// a letter; every question here must be answered, and right.
class TestAccessibleLineEdit : public QObject {
    Q_OBJECT

    static QAccessibleTextInterface* textOf(QLineEdit* field)
    {
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(field);
        return read ? read->textInterface() : nullptr;
    }

private slots:
    void everyQuestionIsAnswered_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QAccessible::TextBoundaryType>("boundary");
        const char* const kinds[] = {"plain", "derived", "combo"};
        const char* const texts[][2] = {
            {"empty", ""},
            {"short", "Ana"},
            // As long as the longest data field takes (80), ending in a letter.
            {"full",
             "Rua das Flores, 12 - Centro. Casa dos fundos, portão azul, perto da praça Matriz"},
            {"ends in spaces", "Convite de Casamento   "},
        };
        const QAccessible::TextBoundaryType boundaries[] = {
            QAccessible::CharBoundary,      QAccessible::WordBoundary,
            QAccessible::SentenceBoundary,  QAccessible::LineBoundary,
            QAccessible::ParagraphBoundary, QAccessible::NoBoundary};
        for (const char* kind : kinds)
            for (const auto& [label, text] : texts)
                for (const auto boundary : boundaries)
                    QTest::addRow("%s, %s, %s", kind, label, boundaryName(boundary))
                        << QString::fromLatin1(kind) << QString::fromUtf8(text) << boundary;
    }
    void everyQuestionIsAnswered()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QAccessible::TextBoundaryType, boundary);
        const Fields fields;
        QLineEdit* field = fields.field(kind);
        field->setText(text);
        QAccessibleTextInterface* read = textOf(field);
        QVERIFY(read);
        const auto length = static_cast<int>(text.size());
        QCOMPARE(read->characterCount(), length);

        // The start, the middle, the end, and the reader's two stand-ins:
        // -1 for the end and -2 for the caret, which setText leaves at the end.
        for (const int offset : {0, length / 2, length, -1, -2}) {
            using Question = QString (QAccessibleTextInterface::*)(
                int, QAccessible::TextBoundaryType, int*, int*) const;
            const std::pair<const char*, Question> questions[] = {
                {"before", &QAccessibleTextInterface::textBeforeOffset},
                {"at", &QAccessibleTextInterface::textAtOffset},
                {"after", &QAccessibleTextInterface::textAfterOffset},
            };
            for (const auto& [where, question] : questions) {
                const QByteArray what = QByteArray(where) + " offset " +
                                        QByteArray::number(offset) + " of \"" + text.toUtf8() +
                                        "\"";
                int start = 0;
                int end = 0;
                QString answer;
                {
                    const HangWatch watch(what);
                    answer = (read->*question)(offset, boundary, &start, &end);
                }
                if (answer.isEmpty()) {
                    QVERIFY2(start == end, what.constData());
                } else {
                    QVERIFY2(0 <= start && start < end && end <= length, what.constData());
                    QCOMPARE(answer, text.mid(start, end - start));
                }
            }
        }
    }

    void theAnswersAreThePiecesOfTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QAccessible::TextBoundaryType>("boundary");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QStringList>("beforeAtAfter");
        const auto word = QAccessible::WordBoundary;
        const auto character = QAccessible::CharBoundary;
        const auto sentence = QAccessible::SentenceBoundary;
        const auto line = QAccessible::LineBoundary;
        const QString flores = QStringLiteral("Rua das Flores");
        QTest::newRow("the word at the start")
            << flores << word << 0 << QStringList{"", "Rua", " "};
        QTest::newRow("a word in the middle")
            << flores << word << 5 << QStringList{" ", "das", " "};
        QTest::newRow("the space between words")
            << flores << word << 3 << QStringList{"Rua", " ", "das"};
        QTest::newRow("the caret after the last word")
            << flores << word << 14 << QStringList{" ", "Flores", ""};
        QTest::newRow("the caret after trailing spaces")
            << QStringLiteral("Ana  ") << word << 5 << QStringList{"Ana", "  ", ""};
        QTest::newRow("one word alone, at its end")
            << QStringLiteral("Ana") << word << 3 << QStringList{"", "Ana", ""};
        QTest::newRow("the first character")
            << flores << character << 0 << QStringList{"", "R", "u"};
        QTest::newRow("no character after the end")
            << flores << character << 14 << QStringList{"s", "", ""};
        QTest::newRow("an accented character")
            << QStringLiteral("Mãe") << character << 1 << QStringList{"M", "ã", "e"};
        QTest::newRow("the last sentence, from its end")
            << QStringLiteral("Casa. Fundos") << sentence << 12
            << QStringList{"Casa. ", "Fundos", ""};
        QTest::newRow("one line") << flores << line << 4 << QStringList{"", flores, ""};
        QTest::newRow("an empty field") << QString() << word << 0 << QStringList{"", "", ""};
    }
    void theAnswersAreThePiecesOfTheText()
    {
        QFETCH(QString, text);
        QFETCH(QAccessible::TextBoundaryType, boundary);
        QFETCH(int, offset);
        QFETCH(QStringList, beforeAtAfter);
        const Fields fields;
        fields.derived->setText(text);
        QAccessibleTextInterface* read = textOf(fields.derived);
        QVERIFY(read);
        int start = 0;
        int end = 0;
        const HangWatch watch(QTest::currentDataTag());
        QCOMPARE(read->textBeforeOffset(offset, boundary, &start, &end), beforeAtAfter.at(0));
        QCOMPARE(read->textAtOffset(offset, boundary, &start, &end), beforeAtAfter.at(1));
        QCOMPARE(read->textAfterOffset(offset, boundary, &start, &end), beforeAtAfter.at(2));
    }

    // What Qt's own interface for a line edit gave besides the text: the
    // reader still hears the field's name, value and state.
    void theFieldIsReadAsAnEditableText()
    {
        const Fields fields;
        fields.plain->setText(QStringLiteral("Ana"));
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(fields.plain);
        QVERIFY(read);
        QCOMPARE(read->role(), QAccessible::EditableText);
        QCOMPARE(read->text(QAccessible::Name), QStringLiteral("Nome:"));
        QCOMPARE(read->text(QAccessible::Value), QStringLiteral("Ana"));
        QVERIFY(read->state().editable);
        QVERIFY(read->state().focusable);
        QVERIFY(!read->state().passwordEdit);
        QVERIFY(read->editableTextInterface());

        fields.plain->setReadOnly(true);
        QVERIFY(read->state().readOnly);
        QVERIFY(!read->state().editable);

        fields.plain->setEchoMode(QLineEdit::Password);
        QVERIFY(read->state().passwordEdit);
        QVERIFY(read->text(QAccessible::Value) != QStringLiteral("Ana"));
        QCOMPARE(read->textInterface()->text(0, -1).size(), 3);
    }

    // A reader says a field's label before its name: a label that does not
    // say the field's own name (one of twins) is left out of its relations.
    void aLabelThatDoesNotSayTheNameIsLeftOut_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("labelled");
        QTest::newRow("no name of its own") << QString() << true;
        QTest::newRow("the label's words") << "Nome" << true;
        QTest::newRow("a name the label does not say") << "Nome do cartão" << false;
    }
    void aLabelThatDoesNotSayTheNameIsLeftOut()
    {
        QFETCH(QString, name);
        QFETCH(bool, labelled);
        const Fields fields;
        fields.plain->setAccessibleName(name);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(fields.plain);
        QVERIFY(read);
        QCOMPARE(read->relations(QAccessible::Label).size(), labelled ? 1 : 0);
        QCOMPARE(read->text(QAccessible::Name), name.isEmpty() ? QStringLiteral("Nome:") : name);
    }

    void theCaretAndTheSelectionAreTheField()
    {
        const Fields fields;
        fields.derived->setText(QStringLiteral("Rua das Flores"));
        QAccessibleTextInterface* read = textOf(fields.derived);
        QVERIFY(read);
        read->setCursorPosition(4);
        QCOMPARE(fields.derived->cursorPosition(), 4);
        QCOMPARE(read->cursorPosition(), 4);
        QCOMPARE(read->selectionCount(), 0);
        read->setSelection(0, 4, 7);
        QCOMPARE(fields.derived->selectedText(), QStringLiteral("das"));
        int start = 0;
        int end = 0;
        read->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(4, 7));
        read->removeSelection(0);
        QCOMPARE(read->selectionCount(), 0);
    }

    // A reader may change the text too; the field's own rules still hold, as
    // for what is typed.
    void changesFromTheReaderKeepTheFieldsRules()
    {
        const Fields fields;
        fields.plain->setMaxLength(5);
        fields.plain->setText(QStringLiteral("Ana"));
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(fields.plain);
        QVERIFY(read);
        read->editableTextInterface()->insertText(3, QStringLiteral(" Maria"));
        QCOMPARE(fields.plain->text(), QStringLiteral("Ana M"));
        read->editableTextInterface()->deleteText(0, 4);
        QCOMPARE(fields.plain->text(), QStringLiteral("M"));
        read->setText(QAccessible::Value, QStringLiteral("Bia"));
        QCOMPARE(fields.plain->text(), QStringLiteral("Bia"));

        fields.derived->setValidator(new QIntValidator(0, 99, fields.derived));
        read = QAccessible::queryAccessibleInterface(fields.derived);
        read->editableTextInterface()->insertText(0, QStringLiteral("ab"));
        QCOMPARE(fields.derived->text(), QString());
        fields.derived->setReadOnly(true);
        read->editableTextInterface()->insertText(0, QStringLiteral("12"));
        QCOMPARE(fields.derived->text(), QString());
    }
};

TIPOLUX_TEST_MAIN(TestAccessibleLineEdit)
#include "tst_accessiblelineedit.moc"
