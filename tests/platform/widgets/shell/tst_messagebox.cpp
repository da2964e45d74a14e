#include "platform/widgets/shell/MessageBox.h"
#include "tests/support/widgets/HookGuards.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

// The real box, answered by keys: its text keeps to one line until it
// reaches half the screen's width, and Enter and Esc both close it. The
// tests' responders answer it instead, and give the real box back.
class TestMessageBox : public QObject {
    Q_OBJECT

    struct Seen {
        QString title;
        QRect box;
        QRect label;
        int textHeight = 0; // what the label needs for its text at its width
        int lineSpacing = 0;
    };

    // Shows the box with `text`; once it is up, notes what it looks like and
    // presses `key` on it.
    static Seen showAndPress(const QString& text, Qt::Key key)
    {
        Seen seen;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(box);
            QVERIFY(QTest::qWaitForWindowExposed(box));
            const auto* label = box->findChild<QLabel*>(QStringLiteral("Text"));
            QVERIFY(label);
            seen.title = box->windowTitle();
            seen.box = box->rect();
            seen.label = label->geometry();
            seen.textHeight = label->heightForWidth(label->width());
            seen.lineSpacing = label->fontMetrics().lineSpacing();
            QTest::keyClick(box->findChild<QPushButton*>(QStringLiteral("Ok")), key);
        });
        MessageBox::show(text);
        return seen;
    }

    static int halfTheScreen()
    {
        return QGuiApplication::primaryScreen()->availableGeometry().width() / 2;
    }

private slots:
    void aShortTextStaysOnOneLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << QStringLiteral("Arquivo ou Drive Inválido")
                               << int(Qt::Key_Return);
        QTest::newRow("Esc") << QStringLiteral("Data Inválida") << int(Qt::Key_Escape);
    }
    void aShortTextStaysOnOneLine()
    {
        QFETCH(QString, text);
        QFETCH(int, key);
        const Seen seen = showAndPress(text, Qt::Key(key));
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QCOMPARE(seen.title, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        QVERIFY2(seen.label.height() < 2 * seen.lineSpacing,
                 qPrintable(QString::number(seen.label.height())));
        QVERIFY(seen.textHeight <= seen.label.height());
        QVERIFY(seen.box.contains(seen.label));
    }

    void aLongTextWrapsAtHalfTheScreen()
    {
        const QString text = QStringLiteral("Arquivo ou Drive Inválido ").repeated(20).trimmed();
        const Seen seen = showAndPress(text, Qt::Key_Return);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY(seen.label.width() <= halfTheScreen());
        // Wrapped at that width, not earlier: the widest line nearly fills it.
        QVERIFY(seen.label.width() > halfTheScreen() * 3 / 4);
        QVERIFY(seen.label.height() >= 2 * seen.lineSpacing);
        QVERIFY(seen.textHeight <= seen.label.height());
        QVERIFY(seen.box.contains(seen.label));
    }

    // Nested responders: the inner one answers while it lives, then the one
    // it replaced again, and after the last one a person answers the box.
    void respondersGiveTheBoxBackInTurn()
    {
        QStringList outer;
        QStringList inner;
        {
            const MessageBoxResponder first([&outer](const QString& text) { outer << text; });
            {
                const MessageBoxResponder second([&inner](const QString& text) { inner << text; });
                MessageBox::show(QStringLiteral("um"));
            }
            MessageBox::show(QStringLiteral("dois"));
        }
        QCOMPARE(inner, QStringList{QStringLiteral("um")});
        QCOMPARE(outer, QStringList{QStringLiteral("dois")});
        const Seen seen = showAndPress(QStringLiteral("três"), Qt::Key_Return);
        QVERIFY(!seen.box.isEmpty());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QCOMPARE(inner.size() + outer.size(), 2);
    }

    // A question goes on only when its own button is pressed: Enter (on the
    // default button), Esc and the cancel button all keep what was there. An
    // offer differs only in its default: Enter goes on.
    void aQuestionGoesOnOnlyByItsButton_data()
    {
        QTest::addColumn<bool>("offer");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("answer");
        QTest::newRow("Enter") << false << "" << int(Qt::Key_Return) << false;
        QTest::newRow("Esc") << false << "" << int(Qt::Key_Escape) << false;
        QTest::newRow("cancel button") << false << "Cancel" << int(Qt::Key_Space) << false;
        QTest::newRow("proceed button") << false << "Proceed" << int(Qt::Key_Space) << true;
        QTest::newRow("offer, Enter") << true << "" << int(Qt::Key_Return) << true;
        QTest::newRow("offer, Esc") << true << "" << int(Qt::Key_Escape) << false;
        QTest::newRow("offer, cancel button") << true << "Cancel" << int(Qt::Key_Space) << false;
    }
    void aQuestionGoesOnOnlyByItsButton()
    {
        QFETCH(bool, offer);
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(bool, answer);
        QString title;
        QStringList buttons;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(box);
            QVERIFY(QTest::qWaitForWindowExposed(box));
            title = box->windowTitle();
            for (const QPushButton* b : box->findChildren<QPushButton*>())
                buttons << b->text();
            QWidget* target = button.isEmpty() ? QApplication::focusWidget()
                                               : box->findChild<QPushButton*>(button);
            QVERIFY(target);
            QTest::keyClick(target, Qt::Key(key));
        });
        const QString text = QStringLiteral("Gravar por cima?");
        const QString proceed = QStringLiteral("&Gravar por cima");
        const QString cancel = QStringLiteral("&Cancelar");
        const bool got = offer ? MessageBox::offer(text, proceed, cancel)
                               : MessageBox::ask(text, proceed, cancel);
        QCOMPARE(got, answer);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QCOMPARE(title, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        // The default button comes first.
        const QStringList defaultFirst =
            offer ? QStringList{proceed, cancel} : QStringList{cancel, proceed};
        QCOMPARE(buttons, defaultFirst);
    }

    void aQuestionResponderAnswersInsteadOfAPerson()
    {
        QStringList asked;
        const MessageBoxQuestionResponder yes([&asked](const QString& text) {
            asked << text;
            return true;
        });
        QVERIFY(MessageBox::ask(QStringLiteral("pergunta"), QStringLiteral("&Sim"),
                                QStringLiteral("&Não")));
        QCOMPARE(asked, QStringList{QStringLiteral("pergunta")});
    }

    // The box that holds only its window: open() returns at once, another
    // window of the program still takes keys, the rich text fits its label,
    // and Enter closes the box and frees it. A responder takes its text
    // instead, as for show().
    void anOpenedBoxHoldsOnlyItsWindow()
    {
        QWidget owner;
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        QLineEdit other;
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        const QString text = QStringLiteral("<table><tr><td>Amarelo</td><td>hoje</td></tr></table>"
                                            "<p>Trabalhos de hoje aparecem em negrito.</p>");
        MessageBox::open(&owner, QStringLiteral("Legenda das cores"), text, Qt::RichText);

        const QPointer<QDialog> box = owner.findChild<QDialog*>(QStringLiteral("MessageBox"));
        QVERIFY(box);
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QCOMPARE(box->windowTitle(), QStringLiteral("Legenda das cores"));
        QCOMPARE(box->windowModality(), Qt::WindowModal);
        const auto* label = box->findChild<QLabel*>(QStringLiteral("Text"));
        QCOMPARE(label->textFormat(), Qt::RichText);
        QVERIFY(label->heightForWidth(label->width()) <= label->height());
        QVERIFY(label->width() <= halfTheScreen());

        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QTest::keyClicks(&other, QStringLiteral("ok"));
        QCOMPARE(other.text(), QStringLiteral("ok"));

        QTest::keyClick(box->findChild<QPushButton*>(QStringLiteral("Ok")), Qt::Key_Return);
        QTRY_VERIFY(box.isNull());

        QStringList said;
        const MessageBoxResponder responder([&said](const QString& t) { said << t; });
        MessageBox::open(&owner, QStringLiteral("Quadro"), QStringLiteral("aviso"));
        QCOMPARE(said, QStringList{QStringLiteral("aviso")});
        QVERIFY(!owner.findChild<QDialog*>());
    }
};

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
