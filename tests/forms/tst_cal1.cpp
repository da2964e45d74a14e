#include "forms/Cal1.h"
#include "forms/Tipolux1.h"

#include "components/Status.h"
#include "data/RegistroCliente.h"
#include "platform/runtime/ShortDate.h"
#include "platform/widgets/controls/TCalendar.h"
#include "platform/widgets/controls/TEdit.h"
#include "platform/widgets/controls/TPanel.h"
#include "platform/widgets/controls/TSpeedButton.h"
#include "platform/widgets/controls/TTabbedNotebook.h"
#include "tests/support/core/LocaleChild.h"
#include "tests/support/widgets/Controls.h"
#include "tests/support/widgets/HookGuards.h"
#include "tests/support/widgets/TipoluxTestMain.h"

#include <QAccessible>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

TDateTime dia(int year, int month, int day)
{
    return TDateTime::encodeDate(year, month, day);
}

// The offscreen platform does not activate a window when it is shown, as a
// desktop does; keys go to the active window.
bool activate(QWidget* window)
{
    window->activateWindow();
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

// Runs the steps from the modal loop of the next showing. They are posted
// rather than timed, so that timers (the hint routing's) still fire while the
// steps wait inside them; to the application, since the calendar may not be
// built yet.
void whenShown(std::function<void()> steps)
{
    QMetaObject::invokeMethod(qApp, std::move(steps), Qt::QueuedConnection);
}

// A modal showing cannot be driven from outside its loop: the steps run once
// the dialog is up, and the showing's result comes back.
int showModalAnd(const std::function<void(TCalForm&)>& steps)
{
    whenShown([steps] {
        if (!activate(CalForm)) {
            CalForm->reject();
            return;
        }
        steps(*CalForm);
        // Steps that leave it open are answered with Esc.
        if (CalForm->isVisible())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    return CalForm->ShowModal();
}

TCalendar* daysOf(const TCalForm& dialog)
{
    return control<TCalendar>(dialog, "CalGrid");
}

TPanel* titleOf(const TCalForm& dialog)
{
    return control<TPanel>(dialog, "MonthYear");
}

// QTest's double-click leaves the button down; a person lets it go.
void doubleClick(QWidget* widget, QPoint at = QPoint())
{
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

// Moves the main window below the screen's centre for as long as it lives.
class MainWindowAside {
public:
    explicit MainWindowAside(QWidget& window) : m_window(window), m_was(window.pos())
    {
        m_window.move(0, m_window.screen()->availableGeometry().center().y() + 140);
    }
    ~MainWindowAside() { m_window.move(m_was); }

private:
    QWidget& m_window;
    QPoint m_was;
};

} // namespace

class TestCal1 : public QObject {
    Q_OBJECT
    QStringList m_messages;
    bool m_openWhenTold = false;
    const MessageBoxResponder m_responder{[this](const QString& text) {
        m_messages << text;
        m_openWhenTold = CalForm && CalForm->isVisible();
    }};
    std::unique_ptr<TFormTipolux> m_main;

    static TCalendar* grid() { return daysOf(*CalForm); }
    static QString title() { return titleOf(*CalForm)->caption(); }
    template <typename T> T* onMain(const char* name) const { return control<T>(*m_main, name); }
    void startAt(const TDateTime& date)
    {
        grid()->setSelectedDate(date);
        CalForm->ShowMonth();
    }

private slots:
    void init()
    {
        m_messages.clear();
        m_openWhenTold = false;
        m_main = std::make_unique<TFormTipolux>();
        FormTipolux = m_main.get();
        CalForm = new TCalForm(m_main.get());
        m_main->show();
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
    }
    void cleanup()
    {
        if (CalForm && CalForm->isVisible())
            CalForm->done(TCalForm::mrCancel);
        CalForm = nullptr;
        FormTipolux = nullptr;
        m_main.reset();
    }

    void aNewCalendarOpensOnTodaysMonth()
    {
        TCalForm fresh;
        QCOMPARE(daysOf(fresh)->selectedDate(), TDateTime::today());
        QCOMPARE(titleOf(fresh)->caption(), formatMonthYear(TDateTime::today()));
        QCOMPARE(fresh.windowTitle(), QStringLiteral("Calendário"));
        QCOMPARE(fresh.size(), QSize(283, 230));
        QCOMPARE(fresh.minimumSize(), fresh.maximumSize());
        // Built later, it opens on the day the main window was built.
        const TCalForm later(nullptr, dia(2027, 3, 5));
        QCOMPARE(daysOf(later)->selectedDate(), dia(2027, 3, 5));
        QCOMPARE(titleOf(later)->caption(), QStringLiteral("Março 2027"));
    }

    // The program builds the calendar the first time it opens, as one of the
    // main window's, and opens that same dialog from then on, on the month
    // where it was left.
    void builtTheFirstTimeItOpens()
    {
        delete CalForm;
        CalForm = nullptr;
        TCalForm* built = nullptr;
        QString firstTitle;
        whenShown([&] {
            built = CalForm;
            if (!activate(CalForm))
                return CalForm->reject();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            firstTitle = title();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        QTest::mouseClick(onMain<TSpeedButton>("SBCalen"), Qt::LeftButton);
        QVERIFY(built);
        QCOMPARE(built->parentWidget(), m_main.get());
        QCOMPARE(firstTitle,
                 formatMonthYear(TDateTime::fromDate(QDate::currentDate().addMonths(1))));

        QString secondTitle;
        whenShown([&] {
            secondTitle = CalForm == built ? title() : QString();
            CalForm->reject();
        });
        onMain<QAction>("Calendario1")->trigger();
        QCOMPARE(CalForm, built);
        QCOMPARE(secondTitle, firstTitle);
        // Freed with the main window, it is not asked for again.
        m_main.reset();
        QCOMPARE(CalForm, nullptr);
    }

    void gridHasItsCellsAndTheOnlyFocus()
    {
        CalForm->show();
        QVERIFY(activate(CalForm));
        QCOMPARE(grid()->geometry(), QRect(0, 0, 283, 146));
        QCOMPARE(QSize(grid()->columnWidth(), grid()->rowHeight()), QSize(39, 20));
        QCOMPARE(QApplication::focusWidget(), grid());
        for (QWidget* widget : CalForm->findChildren<QWidget*>()) {
            if (widget != grid())
                QVERIFY2(widget->focusPolicy() == Qt::NoFocus, qPrintable(widget->objectName()));
        }
        QVERIFY(control<QPushButton>(*CalForm, "BitBtn2")->isDefault());
    }

    // Each key acts when it is let go, never when it goes down.
    void keysActOnRelease_data()
    {
        QTest::addColumn<TDateTime>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<TDateTime>("to");
        const Qt::KeyboardModifiers none;
        QTest::newRow("Tab pages forward")
            << dia(2024, 1, 31) << int(Qt::Key_Tab) << none << dia(2024, 2, 29);
        QTest::newRow("Shift+Tab pages back")
            << dia(2024, 3, 31) << int(Qt::Key_Backtab) << Qt::KeyboardModifiers(Qt::ShiftModifier)
            << dia(2024, 2, 29);
        QTest::newRow("Ctrl+Tab pages forward")
            << dia(2023, 12, 15) << int(Qt::Key_Tab) << Qt::KeyboardModifiers(Qt::ControlModifier)
            << dia(2024, 1, 15);
        QTest::newRow("Shift+Ctrl+Tab pages forward")
            << dia(2024, 4, 30) << int(Qt::Key_Backtab)
            << Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier) << dia(2024, 5, 30);
        QTest::newRow("keypad + on a month's last day")
            << dia(2024, 1, 31) << int(Qt::Key_Plus) << Qt::KeyboardModifiers(Qt::KeypadModifier)
            << dia(2024, 2, 1);
        QTest::newRow("keypad - on a month's first day")
            << dia(2024, 3, 1) << int(Qt::Key_Minus) << Qt::KeyboardModifiers(Qt::KeypadModifier)
            << dia(2024, 2, 29);
        QTest::newRow("keypad + at the year's end")
            << dia(2023, 12, 31) << int(Qt::Key_Plus) << Qt::KeyboardModifiers(Qt::KeypadModifier)
            << dia(2024, 1, 1);
        QTest::newRow("main keyboard +")
            << dia(2024, 1, 31) << int(Qt::Key_Plus) << none << dia(2024, 1, 31);
        QTest::newRow("main keyboard + with Shift")
            << dia(2024, 1, 31) << int(Qt::Key_Plus) << Qt::KeyboardModifiers(Qt::ShiftModifier)
            << dia(2024, 1, 31);
        QTest::newRow("main keyboard -")
            << dia(2024, 3, 1) << int(Qt::Key_Minus) << none << dia(2024, 3, 1);
        QTest::newRow("any other key")
            << dia(2024, 3, 1) << int(Qt::Key_A) << none << dia(2024, 3, 1);
    }
    void keysActOnRelease()
    {
        QFETCH(TDateTime, from);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(TDateTime, to);
        startAt(from);
        CalForm->show();
        QVERIFY(activate(CalForm));
        QTest::keyPress(grid(), Qt::Key(key), modifiers);
        QCOMPARE(grid()->selectedDate(), from);
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key(key), modifiers);
        QCOMPARE(grid()->selectedDate(), to);
        QCOMPARE(title(), formatMonthYear(to));
        QVERIFY(CalForm->isVisible());
        QCOMPARE(QApplication::focusWidget(), grid());
    }

    // Keys as Qt's Wayland backend delivers them: the keypad's + and - carry
    // no KeypadModifier, only their key codes and keysyms (the same as on X11)
    // tell them from the main keyboard's.
    void keypadKeysWithoutTheKeypadFlagStepTheMonth_data()
    {
        QTest::addColumn<TDateTime>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("keycode");
        QTest::addColumn<int>("keysym");
        QTest::addColumn<QString>("text");
        QTest::addColumn<TDateTime>("to");
        QTest::newRow("keypad +") << dia(2024, 1, 31) << int(Qt::Key_Plus) << 86 << 0xFFAB << "+"
                                  << dia(2024, 2, 1);
        QTest::newRow("keypad -") << dia(2024, 3, 1) << int(Qt::Key_Minus) << 82 << 0xFFAD << "-"
                                  << dia(2024, 2, 29);
        QTest::newRow("main keyboard + (Shift and =)")
            << dia(2024, 1, 31) << int(Qt::Key_Plus) << 21 << 0x2B << "+" << dia(2024, 1, 31);
        QTest::newRow("main keyboard -")
            << dia(2024, 3, 1) << int(Qt::Key_Minus) << 20 << 0x2D << "-" << dia(2024, 3, 1);
    }
    void keypadKeysWithoutTheKeypadFlagStepTheMonth()
    {
        QFETCH(TDateTime, from);
        QFETCH(int, key);
        QFETCH(int, keycode);
        QFETCH(int, keysym);
        QFETCH(QString, text);
        QFETCH(TDateTime, to);
        startAt(from);
        CalForm->show();
        QVERIFY(activate(CalForm));
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, key, Qt::NoModifier, quint32(keycode), quint32(keysym), 0, text);
            QApplication::sendEvent(QApplication::focusWidget(), &event);
        }
        QCOMPARE(grid()->selectedDate(), to);
        QCOMPARE(title(), formatMonthYear(to));
    }

    void heldKeyActsOnce()
    {
        startAt(dia(2024, 5, 10));
        CalForm->show();
        QVERIFY(activate(CalForm));
        const auto send = [](QEvent::Type type, bool repeat) {
            QKeyEvent event(type, Qt::Key_Plus, Qt::KeypadModifier, QStringLiteral("+"), repeat);
            QApplication::sendEvent(grid(), &event);
        };
        send(QEvent::KeyPress, false);
        for (int i = 0; i < 5; ++i) {
            send(QEvent::KeyRelease, true);
            send(QEvent::KeyPress, true);
        }
        send(QEvent::KeyRelease, false);
        QCOMPARE(grid()->selectedDate(), dia(2024, 5, 11));
    }

    // The Enter that closes a message box over the dialog is let go over the
    // dialog: it must not close it too.
    void releaseOfAKeyPressedElsewhereDoesNothing()
    {
        startAt(dia(2024, 5, 10));
        CalForm->show();
        QVERIFY(activate(CalForm));
        QTest::keyRelease(grid(), Qt::Key_Return);
        QTest::keyRelease(grid(), Qt::Key_Tab);
        QVERIFY(CalForm->isVisible());
        QCOMPARE(grid()->selectedDate(), dia(2024, 5, 10));
    }

    void eachWayToCloseGivesItsResult_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        const Qt::KeyboardModifiers none;
        QTest::newRow("Enter") << int(Qt::Key_Return) << none << "" << TCalForm::mrOk;
        QTest::newRow("keypad Enter")
            << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << ""
            << TCalForm::mrOk;
        QTest::newRow("Shift+Enter, on release")
            << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier) << ""
            << TCalForm::mrOk;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << none << "" << TCalForm::mrCancel;
        QTest::newRow("Ok") << 0 << none << "BitBtn2" << TCalForm::mrOk;
        QTest::newRow("Cancelar") << 0 << none << "BitBtn1" << TCalForm::mrCancel;
        QTest::newRow("window closed") << 0 << none << "" << TCalForm::mrCancel;
    }
    void eachWayToCloseGivesItsResult()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, button);
        QFETCH(int, result);
        const int got = showModalAnd([&](TCalForm& dialog) {
            if (key)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
            else if (!button.isEmpty())
                QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
            else
                dialog.close();
        });
        QCOMPARE(got, result);
        QVERIFY(!CalForm->isVisible());
    }

    void monthButtonsStepOneMonth_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<TDateTime>("from");
        QTest::addColumn<TDateTime>("to");
        QTest::newRow("previous") << "PrevMonthBtn" << dia(2024, 3, 31) << dia(2024, 2, 29);
        QTest::newRow("next, into the next year")
            << "NextMonthBtn" << dia(2023, 12, 31) << dia(2024, 1, 31);
    }
    void monthButtonsStepOneMonth()
    {
        QFETCH(QString, button);
        QFETCH(TDateTime, from);
        QFETCH(TDateTime, to);
        startAt(from);
        QTest::mouseClick(CalForm->findChild<QAbstractButton*>(button), Qt::LeftButton);
        QCOMPARE(grid()->selectedDate(), to);
        QCOMPARE(title(), formatMonthYear(to));
    }

    void pagingPastTheRangeSaysDataInvalida_data()
    {
        QTest::addColumn<TDateTime>("from");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        const Qt::KeyboardModifiers keypad(Qt::KeypadModifier);
        QTest::newRow("next month button") << dia(9999, 12, 15) << "NextMonthBtn" << 0 << keypad;
        QTest::newRow("Tab") << dia(9999, 12, 15) << "" << int(Qt::Key_Tab)
                             << Qt::KeyboardModifiers();
        QTest::newRow("keypad +") << dia(9999, 12, 31) << "" << int(Qt::Key_Plus) << keypad;
        QTest::newRow("previous month button") << dia(1, 1, 10) << "PrevMonthBtn" << 0 << keypad;
        QTest::newRow("keypad -") << dia(1, 1, 1) << "" << int(Qt::Key_Minus) << keypad;
    }
    void pagingPastTheRangeSaysDataInvalida()
    {
        QFETCH(TDateTime, from);
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        startAt(from);
        bool openAfterwards = false;
        showModalAnd([&](TCalForm& dialog) {
            if (key)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
            else
                QTest::mouseClick(dialog.findChild<QAbstractButton*>(button), Qt::LeftButton);
            openAfterwards = dialog.isVisible();
        });
        QCOMPARE(m_messages, QStringList{QStringLiteral("Data Inválida")});
        QVERIFY(m_openWhenTold);
        QVERIFY(openAfterwards);
        QCOMPARE(grid()->selectedDate(), from);
        QCOMPARE(title(), formatMonthYear(from));
    }

    void cancelKeepsThePagedMonth()
    {
        startAt(dia(2024, 1, 20));
        const int first = showModalAnd([](TCalForm&) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        QCOMPARE(first, TCalForm::mrCancel);
        TDateTime shown;
        QString shownTitle;
        QWidget* focus = nullptr;
        showModalAnd([&](TCalForm& dialog) {
            shown = daysOf(dialog)->selectedDate();
            shownTitle = titleOf(dialog)->caption();
            focus = QApplication::focusWidget();
        });
        QCOMPARE(shown, dia(2024, 2, 20));
        QCOMPARE(shownTitle, QStringLiteral("Fevereiro 2024"));
        QCOMPARE(focus, grid());
    }

    void doubleClickOnADayLeavesItOpen()
    {
        startAt(dia(2024, 9, 10));
        bool open = false;
        showModalAnd([&](TCalForm& dialog) {
            TCalendar* days = daysOf(dialog);
            doubleClick(days, days->cellRect(3, 2).center());
            open = dialog.isVisible();
        });
        QVERIFY(open);
        QCOMPARE(grid()->selectedDate(), dia(2024, 9, 11));
    }

    void doubleClickOnTheTitleGoesToToday()
    {
        startAt(dia(1990, 5, 5));
        showModalAnd([](TCalForm& dialog) { doubleClick(titleOf(dialog)); });
        QCOMPARE(grid()->selectedDate().date(), QDate::currentDate());
        QCOMPARE(title(), formatMonthYear(TDateTime::today()));
    }

    void theCalendarIsCentredTheFirstTimeThenShownWhereItWasLeft()
    {
        // The main window is centred too; away from the centre, the dialog
        // shows whether it centres on the screen or over its owner.
        const MainWindowAside aside(*m_main);
        TCalForm dialog(m_main.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QPoint centre = dialog.screen()->availableGeometry().center();
        // Within the window frame, which is not known before the first showing.
        QVERIFY2((dialog.frameGeometry().center() - centre).manhattanLength() <= 30,
                 qPrintable(QStringLiteral("centre at %1,%2")
                                .arg(dialog.frameGeometry().center().x())
                                .arg(dialog.frameGeometry().center().y())));
        const QPoint left = dialog.pos() + QPoint(40, 30);
        dialog.move(left);
        dialog.hide();
        dialog.show();
        QCOMPARE(dialog.pos(), left);
    }

    void monthButtonHintsReachTheStatusBar_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("hint");
        QTest::newRow("previous") << "PrevMonthBtn" << QStringLiteral("Mês Anterior");
        QTest::newRow("next") << "NextMonthBtn" << QStringLiteral("Próximo Mês");
    }
    void monthButtonHintsReachTheStatusBar()
    {
        QFETCH(QString, button);
        QFETCH(QString, hint);
        // The offscreen platform finds the window under the pointer in the
        // order the windows were made, whatever is in front.
        const MainWindowAside aside(*m_main);
        QString status;
        QString popup = QStringLiteral("unset");
        showModalAnd([&](TCalForm& dialog) {
            auto* target = dialog.findChild<QWidget*>(button);
            QTest::mouseMove(titleOf(dialog));
            QTest::mouseMove(target);
            QTRY_COMPARE(TApplication::instance()->hint(), hint);
            status = control<TStatus>(*FormTipolux, "Status1")->caption();
            popup = target->toolTip();
        });
        QCOMPARE(status, QLatin1Char(' ') + hint);
        QCOMPARE(popup, QString());
        // Without a pop-up, the hint still names the button for a reader.
        auto* target = CalForm->findChild<QWidget*>(button);
        QCOMPARE(QAccessible::queryAccessibleInterface(target)->text(QAccessible::Name), hint);
    }

    // A reader hears the grid by the month it shows, renamed with the title.
    void theGridIsReadByItsMonth()
    {
        startAt(dia(2024, 12, 31));
        QCOMPARE(QAccessible::queryAccessibleInterface(grid())->text(QAccessible::Name),
                 QStringLiteral("Dezembro 2024"));
        QTest::mouseClick(CalForm->findChild<QAbstractButton*>("NextMonthBtn"), Qt::LeftButton);
        QCOMPARE(QAccessible::queryAccessibleInterface(grid())->text(QAccessible::Name),
                 QStringLiteral("Janeiro 2025"));
    }

    void doubleClickOnTheCeremonyDatePicksItInTheCalendar_data()
    {
        QTest::addColumn<int>("closeKey");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus");
        QTest::newRow("OK replaces any text")
            << int(Qt::Key_Return) << formatSlotDate(QDate(2024, 6, 29)) << "Edit18";
        QTest::newRow("Cancel changes nothing") << int(Qt::Key_Escape) << "sábado à tarde"
                                                << "Edit17";
    }
    void doubleClickOnTheCeremonyDatePicksItInTheCalendar()
    {
        QFETCH(int, closeKey);
        QFETCH(QString, text);
        QFETCH(QString, focus);
        onMain<TTabbedNotebook>("TabbedNotebook1")->setPageIndex(1);
        TEdit* date = onMain<TEdit>("Edit17");
        date->setText(QStringLiteral("sábado à tarde"));
        date->setFocus();
        startAt(dia(2024, 6, 28));
        whenShown([closeKey] {
            if (!activate(CalForm))
                return CalForm->reject();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus, Qt::KeypadModifier);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(closeKey));
        });
        doubleClick(date);
        QVERIFY(!CalForm->isVisible());
        QCOMPARE(date->text(), text);
        QVERIFY(m_main->focusWidget());
        QCOMPARE(m_main->focusWidget()->objectName(), focus);
    }

    void theCeremonyDateFollowsEachLocalesShortPattern_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        const QString brasileiro = QStringLiteral("24/12/2026");
        QTest::newRow("nothing set") << QString() << brasileiro;
        QTest::newRow("C") << QStringLiteral("LC_ALL=C") << brasileiro;
        QTest::newRow("C.UTF-8") << QStringLiteral("LC_ALL=C.UTF-8") << brasileiro;
        QTest::newRow("pt_BR") << QStringLiteral("LANG=pt_BR.UTF-8") << brasileiro;
        QTest::newRow("en_US") << QStringLiteral("LANG=en_US.UTF-8") << QStringLiteral("12/24/26");
        QTest::newRow("de_DE") << QStringLiteral("LANG=de_DE.UTF-8") << QStringLiteral("24.12.26");
    }
    void theCeremonyDateFollowsEachLocalesShortPattern()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QStringList variables{QStringLiteral("EXPECTED_TEXT=") + text};
        if (!locale.isEmpty())
            variables << locale;
        const localechild::Outcome outcome =
            localechild::run(QStringLiteral("thePickedDateIsWrittenInTheCaseLocale"), variables);
        QVERIFY2(outcome.passed, outcome.output.constData());
    }

    // Run by theCeremonyDateFollowsEachLocalesShortPattern in a child process:
    // the picked date reaches the field and the saved slot whole, under
    // Portuguese names.
    void thePickedDateIsWrittenInTheCaseLocale()
    {
        if (!localechild::isChild())
            QSKIP("runs in a child process of each locale case");
        const QString text = qEnvironmentVariable("EXPECTED_TEXT");
        onMain<TTabbedNotebook>("TabbedNotebook1")->setPageIndex(1);
        TEdit* date = onMain<TEdit>("Edit17");
        date->setFocus();
        startAt(dia(2026, 12, 23));
        QString shownTitle;
        QString firstDay;
        whenShown([&] {
            if (!activate(CalForm))
                return CalForm->reject();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus, Qt::KeypadModifier);
            shownTitle = title();
            firstDay = grid()->cellText(0, 0);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        doubleClick(date);
        QCOMPARE(shownTitle, QStringLiteral("Dezembro 2026"));
        QCOMPARE(firstDay, QStringLiteral("Dom"));
        QCOMPARE(date->text(), text);
        TRegistroCliente saved{};
        m_main->PreencheRegistro(saved);
        QCOMPARE(textoDoSlot(saved, SlotDataCerimonia), text);
    }

    void calendarCommandChangesNoField_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("toolbar button") << false;
        QTest::newRow("menu item") << true;
    }
    void calendarCommandChangesNoField()
    {
        QFETCH(bool, fromMenu);
        onMain<TTabbedNotebook>("TabbedNotebook1")->setPageIndex(1);
        TEdit* date = onMain<TEdit>("Edit17");
        date->setText(QStringLiteral("12/10/2024"));
        bool shown = false;
        whenShown([&shown] {
            shown = QApplication::activeModalWidget() == CalForm && activate(CalForm);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        if (fromMenu)
            onMain<QAction>("Calendario1")->trigger();
        else
            QTest::mouseClick(onMain<TSpeedButton>("SBCalen"), Qt::LeftButton);
        QVERIFY(shown);
        QVERIFY(!CalForm->isVisible());
        QCOMPARE(date->text(), QStringLiteral("12/10/2024"));
    }
};

TIPOLUX_TEST_MAIN(TestCal1)
#include "tst_cal1.moc"
