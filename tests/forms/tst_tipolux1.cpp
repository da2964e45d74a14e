#include "forms/Tipolux1.h"

#include "components/Status.h"
#include "platform/runtime/Failures.h"
#include "platform/widgets/controls/TEdit.h"
#include "platform/widgets/controls/TSpeedButton.h"
#include "platform/widgets/controls/TTabbedNotebook.h"
#include "platform/widgets/shell/Guard.h"
#include "tests/support/widgets/Controls.h"
#include "tests/support/widgets/HookGuards.h"
#include "tests/support/widgets/TipoluxTestMain.h"
#include "tests/support/widgets/TypeText.h"

#include <QAccessible>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>

#include <functional>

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

// What a bound handler raises.
using Failure = std::function<void()>;

} // namespace

Q_DECLARE_METATYPE(Failure)

class TestTipolux1 : public QObject {
    Q_OBJECT
    QStringList m_messages;
    const MessageBoxResponder m_responder{[this](const QString& text) { m_messages << text; }};
    std::unique_ptr<TFormTipolux> m_form;

    template <typename T> T* the(const char* name) const { return control<T>(*m_form, name); }
    TTabbedNotebook* notebook() const { return the<TTabbedNotebook>("TabbedNotebook1"); }
    QComboBox* service() const { return the<QComboBox>("ComboBox1"); }
    QWidget* closeButton() const { return the<TSpeedButton>("SBFechar"); }

private slots:
    void init()
    {
        m_messages.clear();
        m_form = std::make_unique<TFormTipolux>();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }
    void cleanup() { m_form.reset(); }

    void windowOpensOnTheFirstPageWithItsCaption()
    {
        QCOMPARE(m_form->windowTitle(),
                 QStringLiteral("Tipolux - Controle de Clientes e Serviços"));
        QVERIFY(!(m_form->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
        QCOMPARE(notebook()->pageIndex(), 0);
        QCOMPARE(service()->count(), 7);
        QCOMPARE(service()->itemText(4), QStringLiteral("Cartão de Datas Comemorativas"));
        QCOMPARE(service()->currentText(), QString());
    }

    // The faces the window is drawn in: the old desktop's fonts stand for the
    // installed faces with their metrics, at the sizes the window was laid
    // out in, on the page shown at start and on the later ones.
    void controlsAreDrawnInTheirFaces_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("bold");
        const QString narrow = QStringLiteral("Liberation Sans Narrow");
        QTest::newRow("menu bar") << "MainMenu1" << narrow << 13 << true;
        QTest::newRow("page tabs") << "TabbedNotebook1" << narrow << 11 << false;
        QTest::newRow("label") << "Label1" << narrow << 15 << false;
        QTest::newRow("field") << "Edit1" << narrow << 15 << false;
        QTest::newRow("service box") << "ComboBox1" << narrow << 15 << false;
        QTest::newRow("heading on a later page") << "Label38" << narrow << 15 << true;
        QTest::newRow("field on a later page") << "Edit22" << narrow << 15 << false;
        QTest::newRow("status bar") << "Status1" << narrow << 15 << false;
    }
    void controlsAreDrawnInTheirFaces()
    {
        QFETCH(QString, control);
        QFETCH(QString, face);
        QFETCH(int, pixels);
        QFETCH(bool, bold);
        const QFontInfo drawn(::control<QWidget>(*m_form, control)->font());
        QCOMPARE(drawn.family(), face);
        QCOMPARE(drawn.pixelSize(), pixels);
        QCOMPARE(drawn.bold(), bold);
    }

    void tabFollowsEachPagesOrder_data()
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
    void tabFollowsEachPagesOrder()
    {
        QFETCH(int, page);
        QFETCH(QStringList, order);
        notebook()->setPageIndex(page);
        auto* first = m_form->findChild<QWidget*>(order.first());
        QStringList chain = focusChain(first, int(order.size()));
        // The combo box's own line edit holds the focus for it.
        chain.replaceInStrings(QRegularExpression(QStringLiteral("^$")),
                               QStringLiteral("ComboBox1"));
        QCOMPARE(chain, order);
    }

    // Each field's typing limit, as the old program's fields had it (many
    // differ from the slot's width: Cidade holds 40, the field takes 25).
    void typingStopsAtTheLimit_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("limit");
        const std::pair<const char*, int> limits[] = {
            {"Edit1", 60},  {"Edit2", 60},  {"Edit3", 25},  {"Edit4", 2},   {"Edit5", 9},
            {"Edit6", 60},  {"Edit8", 70},  {"Edit9", 70},  {"Edit11", 40}, {"Edit12", 60},
            {"Edit13", 75}, {"Edit14", 40}, {"Edit15", 60}, {"Edit16", 75}, {"Edit17", 10},
            {"Edit18", 10}, {"Edit19", 60}, {"Edit20", 75}, {"Edit21", 60}, {"Edit22", 60},
            {"Edit23", 80}, {"Edit24", 80}, {"Edit27", 60}, {"Edit28", 70}};
        for (const auto& [field, limit] : limits)
            QTest::newRow(field) << QString::fromLatin1(field) << limit;
    }
    void typingStopsAtTheLimit()
    {
        QFETCH(QString, field);
        QFETCH(int, limit);
        TEdit* edit = control<TEdit>(*m_form, field);
        typeText(edit, QString(limit + 5, QChar(0xE7)));
        QCOMPARE(edit->text(), QString(limit, QChar(0xE7)));
        // Text the program sets is shown whole.
        edit->setText(QString(limit + 15, QLatin1Char('x')));
        QCOMPARE(edit->text().size(), limit + 15);
    }

    void theServiceBoxHasNoLimit()
    {
        QTest::keyClicks(service()->lineEdit(), QString(120, QLatin1Char('s')));
        QCOMPARE(service()->currentText().size(), 120);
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
        for (QLineEdit* field :
             {static_cast<QLineEdit*>(the<TEdit>("Edit2")), service()->lineEdit()}) {
            field->setFocus();
            typeText(field, typed);
            QCOMPARE(field->text(), kept);
            // Pasting goes through the same check.
            field->clear();
            field->insert(typed);
            QCOMPARE(field->text(), kept);
        }
    }

    // Alt with a letter is a command: it opens the menu whose letter it is,
    // or does nothing, and never types into the field that has the focus.
    void altLettersNeverType_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QChar>("letter");
        QTest::addColumn<QString>("menu");
        const struct {
            int page;
            const char* field;
        } fields[] = {{0, "Edit2"}, {0, "ComboBox1"}, {1, "Edit17"}, {2, "Edit28"}};
        const struct {
            char letter;
            const char* menu;
        } letters[] = {{'p', ""},
                       {'j', ""},
                       {'x', ""},
                       {'e', ""},
                       {'5', ""},
                       {'a', "Arquivo1"},
                       {'t', "Utilitarios1"}};
        for (const auto& f : fields)
            for (const auto& l : letters)
                QTest::addRow("%s alt+%c", f.field, l.letter)
                    << f.page << QString::fromLatin1(f.field) << QChar::fromLatin1(l.letter)
                    << QString::fromLatin1(l.menu);
    }
    void altLettersNeverType()
    {
        QFETCH(int, page);
        QFETCH(QString, field);
        QFETCH(QChar, letter);
        QFETCH(QString, menu);
        notebook()->setPageIndex(page);
        QLineEdit* edit = field == QLatin1String("ComboBox1") ? service()->lineEdit()
                                                              : control<TEdit>(*m_form, field);
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("ab"));
        QTest::keyClick(edit, letter.toLatin1(), Qt::AltModifier);
        QTest::keyClick(edit, letter.toUpper().toLatin1(), Qt::AltModifier | Qt::ShiftModifier);
        QCOMPARE(edit->text(), QStringLiteral("ab"));
        if (!menu.isEmpty()) {
            auto* opened = the<QMenu>(menu.toLatin1().constData());
            QTRY_VERIFY(opened->isVisible());
            opened->close();
        } else {
            for (const QMenu* any : m_form->findChildren<QMenu*>())
                QVERIFY2(!any->isVisible(), qPrintable(any->objectName()));
        }
    }

    // What a screen reader says for each control: a data field by its label
    // as it is heard, a toolbar button by its pop-up and the status text.
    void controlsAreNamedForScreenReaders_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        const char* const fields[][2] = {
            {"Edit1", "Nome"},
            {"Edit2", "Endereço"},
            {"Edit3", "Cidade"},
            {"Edit4", "U.F."},
            {"Edit5", "CEP"},
            {"Edit6", "Telefone / Fax / E-Mail para contato"},
            {"ComboBox1", "Serviço solicitado"},
            {"Edit8", "Valor do Orçamento / Informações ( prazo de entrega, etc. )"},
            {"Edit9", "Informações Adicionais"},
            {"Edit20", "MODELO"},
            {"Edit11", "NOIVA"},
            {"Edit12", "Endereço Completo da noiva"},
            {"Edit13", "Nomes - Pai / Mãe da noiva"},
            {"Edit14", "NOIVO"},
            {"Edit15", "Endereço Completo do noivo"},
            {"Edit16", "Nomes - Pai / Mãe do noivo"},
            {"Edit17", "Data"},
            {"Edit18", "Horário"},
            {"Edit19", "Local"},
            {"Edit21", "Nome do cartão"},
            {"Edit22", "Descrição"},
            {"Edit23", "Endereço Completo ( Rua - Número - Bairro - Cidade - UF - CEP )"},
            {"Edit24", "Telefone / Fax / E-Mail"},
            {"Edit27", "Propaganda"},
            {"Edit28", "Informações Adicionais ( Identidade / CPF / Registro Profissional )"},
            {"FileListBox1", "Arquivos"},
            {"DirectoryListBox1", "Diretórios"},
            {"DriveComboBox1", "Drive"},
            {"FilterComboBox1", "Tipo de Arquivo"},
        };
        for (const auto& [control, name] : fields)
            QTest::newRow(control)
                << QString::fromLatin1(control) << QString::fromUtf8(name) << QString();
        const char* const buttons[][3] = {
            {"SBNovo", "Novo Arquivo", "Cria um novo arquivo de dados"},
            {"SBAbrir", "Abrir Arquivo", "Abre um arquivo de dados"},
            {"SBSalvar", "Salvar Arquivo", "Salva o arquivo de dados"},
            {"SBImprimir", "Imprimir", "Imprime o relatório de dados do cliente"},
            {"SBCalen", "Calendário", "Calendário"},
            {"SBCalc", "Calculadora", "Aciona a calculadora do Windows"},
            {"SBAjuda", "Sobre...", "Informações sobre o programa Tipolux"},
            {"SBFechar", "Fechar", "Finaliza o programa"},
            // A label with a hint of its own is described by it as well.
            {"Label30", "Propaganda:", "Z"},
        };
        for (const auto& [control, name, description] : buttons)
            QTest::newRow(control) << QString::fromLatin1(control) << QString::fromUtf8(name)
                                   << QString::fromUtf8(description);
    }
    void controlsAreNamedForScreenReaders()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        QFETCH(QString, description);
        auto* widget = m_form->findChild<QWidget*>(control);
        QVERIFY(widget);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(read);
        auto* box = qobject_cast<QComboBox*>(widget);
        // Qt reads a drop-down list on Linux by the choice it shows and by the
        // label tied to it.
        if (box && !box->isEditable()) {
            const auto labels = read->relations(QAccessible::Label);
            QCOMPARE(labels.size(), 1);
            QCOMPARE(labels.first().first->text(QAccessible::Name), name);
        } else {
            QCOMPARE(read->text(QAccessible::Name), name);
        }
        if (!description.isEmpty())
            QCOMPARE(read->text(QAccessible::Description), description);
        // The service box's text field holds the focus for it, and is read too.
        if (box && box->isEditable())
            QCOMPARE(
                QAccessible::queryAccessibleInterface(box->lineEdit())->text(QAccessible::Name),
                name);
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
        notebook()->setPageIndex(page);
        // Start from a widget with another hint, so every row is a change.
        QTest::mouseMove(closeButton(), closeButton()->rect().center());
        QTRY_COMPARE(TApplication::instance()->hint(), QStringLiteral(" Finaliza o programa"));
        QTest::mouseMove(target, target->rect().center());
        QTRY_COMPARE(TApplication::instance()->hint(), hint);
        QCOMPARE(the<TStatus>("Status1")->caption(), QLatin1Char(' ') + hint);
        QCOMPARE(target->toolTip(), popup);
    }

    void restingPointerRoutesTheHintOnce()
    {
        int calls = 0;
        QTest::mouseMove(closeButton(), closeButton()->rect().center());
        QTRY_COMPARE(TApplication::instance()->hint(), QStringLiteral(" Finaliza o programa"));
        const HintHandlerGuard counting([&calls] { ++calls; });
        QWidget* open = the<TSpeedButton>("SBAbrir");
        QTest::mouseMove(open, QPoint(4, 4));
        QTest::mouseMove(open, QPoint(6, 6));
        QTest::mouseMove(open, QPoint(8, 8));
        QTest::qWait(50);
        QCOMPARE(calls, 1);
    }

    void failuresOfABoundHandlerBecomeTheMessage_data()
    {
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("message");
        QTest::newRow("file") << Failure([] {
            throw EInOutError(QStringLiteral("abrir"), QStringLiteral("/x"), ENOENT);
        }) << "Arquivo ou Drive Inválido";
        QTest::newRow("date") << Failure([] { throw EConvertError(QStringLiteral("data")); })
                              << "Data Inválida";
        QTest::newRow("anything else")
            << Failure([] { throw Exception(QStringLiteral("sem papel")); })
            << "Erro inesperado: sem papel";
    }
    void failuresOfABoundHandlerBecomeTheMessage()
    {
        QFETCH(Failure, failure);
        QFETCH(QString, message);
        QPushButton button;
        int done = 0;
        QObject::connect(&button, &QPushButton::clicked, &button, guarded(&button, [&] {
            ++done;
            failure();
        }));
        button.click();
        button.click();
        QCOMPARE(done, 2);
        QCOMPARE(m_messages, (QStringList{message, message}));
    }
};

TIPOLUX_TEST_MAIN(TestTipolux1)
#include "tst_tipolux1.moc"
