#include "forms/Tipolux1.h"
#include "ui_Tipolux1.h"

#include "platform/runtime/Failures.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/MessageBox.h"
#include "tests/support/TipoluxTestMain.h"
#include "tests/support/TypeText.h"

#include "platform/widgets/TEdit.h"
#include <QComboBox>
#include <QPushButton>

namespace {

QStringList focusChain(QWidget* first, int steps)
{
    QStringList names;
    first->setFocus();
    for (int i = 0; i < steps; ++i) {
        names << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return names;
}

} // namespace

class TestTipolux1 : public QObject {
    Q_OBJECT
    std::unique_ptr<TFormTipolux> m_form;
    QStringList m_messages;
    Ui::TFormTipolux& ui() { return *m_form->ui(); }

private slots:
    void initTestCase()
    {
        MessageBox::setResponder([this](const QString& text) { m_messages << text; });
        m_form = std::make_unique<TFormTipolux>();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }
    void init()
    {
        m_messages.clear();
        ui().TabbedNotebook1->setPageIndex(0);
    }

    void windowOpensOnTheFirstPageWithItsCaption()
    {
        QCOMPARE(m_form->windowTitle(),
                 QStringLiteral("Tipolux - Controle de Clientes e Serviços"));
        QVERIFY(!(m_form->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
        QCOMPARE(ui().ComboBox1->count(), 7);
        QCOMPARE(ui().ComboBox1->itemText(4), QStringLiteral("Cartão de Datas Comemorativas"));
        QCOMPARE(ui().ComboBox1->currentText(), QString());
    }

    void tabOrderPerPage_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("clientes") << 0
                                  << QStringList{"Edit1", "Edit2",     "Edit3", "Edit4", "Edit5",
                                                 "Edit6", "ComboBox1", "Edit8", "Edit9", "Edit1"};
        QTest::newRow("convites, MODELO first")
            << 1 << QStringList{"Edit20", "Edit11", "Edit12", "Edit13", "Edit14", "Edit15",
                                "Edit16", "Edit17", "Edit18", "Edit19", "Edit20"};
        QTest::newRow("cartoes") << 2 << QStringList{"Edit21", "Edit22", "Edit23", "Edit24",
                                                     "Edit27", "Edit28", "Edit21"};
    }
    void tabOrderPerPage()
    {
        QFETCH(int, page);
        QFETCH(QStringList, order);
        ui().TabbedNotebook1->setPageIndex(page);
        auto* first = m_form->findChild<QWidget*>(order.first());
        QStringList chain = focusChain(first, int(order.size()));
        // The combo box's own line edit holds the focus for it.
        chain.replaceInStrings(QRegularExpression(QStringLiteral("^$")),
                               QStringLiteral("ComboBox1"));
        QCOMPARE(chain, order);
    }

    void typingStopsAtTheLimit_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("limit");
        const QList<QPair<const char*, int>> limits = {
            {"Edit1", 60},  {"Edit2", 60},  {"Edit3", 25},  {"Edit4", 2},   {"Edit5", 9},
            {"Edit6", 60},  {"Edit8", 70},  {"Edit9", 70},  {"Edit11", 40}, {"Edit12", 60},
            {"Edit13", 75}, {"Edit14", 40}, {"Edit15", 60}, {"Edit16", 75}, {"Edit17", 10},
            {"Edit18", 10}, {"Edit19", 60}, {"Edit20", 75}, {"Edit21", 60}, {"Edit22", 60},
            {"Edit23", 80}, {"Edit24", 80}, {"Edit27", 60}, {"Edit28", 70}};
        for (const auto& [name, limit] : limits)
            QTest::newRow(name) << QString::fromLatin1(name) << limit;
    }
    void typingStopsAtTheLimit()
    {
        QFETCH(QString, field);
        QFETCH(int, limit);
        auto* edit = m_form->findChild<TEdit*>(field);
        QVERIFY(edit);
        edit->clear();
        typeText(edit, QString(limit + 5, QChar(0xE7)));
        QCOMPARE(edit->text(), QString(limit, QChar(0xE7)));
        // Text the program sets is shown whole.
        edit->setText(QString(limit + 15, QLatin1Char('x')));
        QCOMPARE(edit->text().size(), limit + 15);
        edit->clear();
    }

    void theServiceBoxHasNoLimit()
    {
        ui().ComboBox1->setEditText(QString());
        QTest::keyClicks(ui().ComboBox1->lineEdit(), QString(120, QLatin1Char('s')));
        QCOMPARE(ui().ComboBox1->currentText().size(), 120);
        ui().ComboBox1->setEditText(QString());
    }

    void charactersTheFileCannotHoldAreRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("accents") << QStringLiteral("João €") << QStringLiteral("João €");
        QTest::newRow("outside the code page")
            << QStringLiteral("a\u0100b\u65E5c") << QStringLiteral("abc");
    }
    void charactersTheFileCannotHoldAreRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        for (QLineEdit* field : {static_cast<QLineEdit*>(ui().Edit2), ui().ComboBox1->lineEdit()}) {
            field->clear();
            field->setFocus();
            typeText(field, typed);
            QCOMPARE(field->text(), kept);
            // Pasting goes through the same check.
            field->clear();
            field->insert(typed);
            QCOMPARE(field->text(), kept);
            field->clear();
        }
    }

    void hintsReachTheStatusBar_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("popup");
        QTest::newRow("new file") << 0 << "SBNovo"
                                  << " Cria um novo arquivo de dados"
                                  << "Novo Arquivo";
        QTest::newRow("no bar in the hint") << 0 << "SBCalen"
                                            << " Calendário"
                                            << " Calendário";
        QTest::newRow("a label") << 2 << "Label30"
                                 << "Z"
                                 << "";
        QTest::newRow("a field without a hint") << 2 << "Edit21"
                                                << ""
                                                << "";
    }
    void hintsReachTheStatusBar()
    {
        QFETCH(int, page);
        QFETCH(QString, widget);
        QFETCH(QString, hint);
        QFETCH(QString, popup);
        auto* target = m_form->findChild<QWidget*>(widget);
        QVERIFY(target);
        ui().TabbedNotebook1->setPageIndex(page);
        // Start from a widget with another hint, so every row is a change.
        QTest::mouseMove(ui().SBFechar, ui().SBFechar->rect().center());
        QTRY_COMPARE(TApplication::instance()->hint(), QStringLiteral(" Finaliza o programa"));
        QTest::mouseMove(target, target->rect().center());
        QTRY_COMPARE(TApplication::instance()->hint(), hint);
        QCOMPARE(ui().Status1->caption(), QLatin1Char(' ') + hint);
        QCOMPARE(target->toolTip(), popup);
    }

    void restingPointerRoutesTheHintOnce()
    {
        int calls = 0;
        QTest::mouseMove(ui().SBFechar, ui().SBFechar->rect().center());
        QTRY_COMPARE(TApplication::instance()->hint(), QStringLiteral(" Finaliza o programa"));
        TApplication::instance()->setOnHint([&calls] { ++calls; });
        QTest::mouseMove(ui().SBAbrir, QPoint(4, 4));
        QTest::mouseMove(ui().SBAbrir, QPoint(6, 6));
        QTest::mouseMove(ui().SBAbrir, QPoint(8, 8));
        QTest::qWait(50);
        QCOMPARE(calls, 1);
        m_form->FormCreate();
    }

    void failuresOfABoundHandlerBecomeTheMessage_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("file") << 0 << "Arquivo ou Drive Inválido";
        QTest::newRow("date") << 1 << "Data Inválida";
        QTest::newRow("anything else") << 2 << "Erro inesperado: sem papel";
    }
    void failuresOfABoundHandlerBecomeTheMessage()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        QPushButton button;
        int done = 0;
        QObject::connect(&button, &QPushButton::clicked, &button, guarded(&button, [&] {
            ++done;
            if (kind == 0)
                throw EInOutError(QStringLiteral("abrir"), QStringLiteral("/x"), ENOENT);
            if (kind == 1)
                throw EConvertError(QStringLiteral("data"));
            throw Exception(QStringLiteral("sem papel"));
        }));
        button.click();
        button.click();
        QCOMPARE(done, 2);
        QCOMPARE(m_messages, (QStringList{message, message}));
    }
};

TIPOLUX_TEST_MAIN(TestTipolux1)
#include "tst_tipolux1.moc"
