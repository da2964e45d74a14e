#include "platform/widgets/controls/AccessibleCalendar.h"
#include "platform/widgets/controls/TCalendar.h"
#include "tests/support/widgets/TipoluxTestMain.h"

#include <QAccessible>
#include <QtTest>

namespace {

TDateTime dia(int year, int month, int day)
{
    return TDateTime::encodeDate(year, month, day);
}

} // namespace

// The month grid as a screen reader reads it: a table of the days of the
// month, the selected day selected and named by its whole date.
class TestAccessibleCalendar : public QObject {
    Q_OBJECT
    std::unique_ptr<TCalendar> m_grid;

    QAccessibleTableInterface* table() const
    {
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(m_grid.get());
        return read ? read->tableInterface() : nullptr;
    }

private slots:
    void init()
    {
        m_grid = std::make_unique<TCalendar>();
        m_grid->resize(283, 146);
        m_grid->setSelectedDate(dia(2024, 9, 10));
        m_grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
    }
    void cleanup() { m_grid.reset(); }

    // September 2024 starts on a Sunday and has 30 days: five rows of days
    // and an empty sixth.
    void theGridIsATableOfTheDays_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("selected");
        QTest::newRow("the 1st, Sunday") << 0 << 0 << "1" << false;
        QTest::newRow("the selected 10th, by its whole date")
            << 1 << 2 << "Terça-feira, 10 de Setembro 2024" << true;
        QTest::newRow("the last day") << 4 << 1 << "30" << false;
        QTest::newRow("after the last day") << 4 << 2 << "" << false;
        QTest::newRow("the empty last row") << 5 << 6 << "" << false;
    }
    void theGridIsATableOfTheDays()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, name);
        QFETCH(bool, selected);
        QAccessibleTableInterface* days = table();
        QVERIFY(days);
        QCOMPARE(QAccessible::queryAccessibleInterface(m_grid.get())->role(), QAccessible::Table);
        QCOMPARE(days->rowCount(), 6);
        QCOMPARE(days->columnCount(), 7);
        QAccessibleInterface* cell = days->cellAt(row, column);
        QVERIFY(cell);
        QCOMPARE(cell->role(), QAccessible::Cell);
        QCOMPARE(cell->text(QAccessible::Name), name);
        QCOMPARE(cell->state().selected, selected);
        QCOMPARE(cell->state().selectable, !name.isEmpty());
        QCOMPARE(cell->tableCellInterface()->rowIndex(), row);
        QCOMPARE(cell->tableCellInterface()->columnIndex(), column);
        const QList<QAccessibleInterface*> headers =
            cell->tableCellInterface()->columnHeaderCells();
        QCOMPARE(headers.size(), 1);
        QCOMPARE(headers.first()->text(QAccessible::Name), m_grid->cellText(column, 0));
        QCOMPARE(cell->rect(),
                 m_grid->cellRect(column, row + 1).translated(m_grid->mapToGlobal(QPoint(0, 0))));
        QCOMPARE(cell->parent()->indexOfChild(cell), 7 + row * 7 + column);
        QCOMPARE(cell->parent()->childAt(cell->rect().center().x(), cell->rect().center().y()),
                 cell);
        QCOMPARE(days->selectedCells(), QList<QAccessibleInterface*>{days->cellAt(1, 2)});
    }

    // Every way the day moves leaves the new day selected and, while the
    // grid has the keys, focused: what a reader asks for when told of the
    // move. (The events themselves reach a reader only through the desktop's
    // bridge; the program's reader test hears them.)
    void theMovedDayIsTheSelectedAndFocusedCell_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("focus");
        QTest::addColumn<QString>("day");
        // What the place the 10th of September held says then.
        QTest::addColumn<QString>("left");
        QTest::newRow("right") << int(Qt::Key_Right) << 0 << true
                               << "Quarta-feira, 11 de Setembro 2024"
                               << "10";
        QTest::newRow("down") << int(Qt::Key_Down) << 0 << true
                              << "Terça-feira, 17 de Setembro 2024"
                              << "10";
        QTest::newRow("the next month") << 0 << 1 << true << "Quinta-feira, 10 de Outubro 2024"
                                        << "8";
        QTest::newRow("the month before") << 0 << -1 << true << "Sábado, 10 de Agosto 2024"
                                          << "6";
        QTest::newRow("without the keys") << 0 << 1 << false << "Quinta-feira, 10 de Outubro 2024"
                                          << "8";
    }
    void theMovedDayIsTheSelectedAndFocusedCell()
    {
        QFETCH(int, key);
        QFETCH(int, step);
        QFETCH(bool, focus);
        QFETCH(QString, day);
        QFETCH(QString, left);
        if (focus) {
            m_grid->activateWindow();
            m_grid->setFocus();
            QTRY_VERIFY(m_grid->hasFocus());
        } else {
            m_grid->clearFocus();
        }
        if (key)
            QTest::keyClick(m_grid.get(), Qt::Key(key));
        else
            m_grid->stepMonth(step);
        QAccessibleTableInterface* days = table();
        QVERIFY(days);
        const QList<QAccessibleInterface*> selected = days->selectedCells();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first()->text(QAccessible::Name), day);
        QVERIFY(selected.first()->state().selected);
        QCOMPARE(selected.first()->state().focused, focus);
        QAccessibleInterface* focused =
            QAccessible::queryAccessibleInterface(m_grid.get())->focusChild();
        QCOMPARE(focused, focus ? selected.first() : nullptr);
        QCOMPARE(days->cellAt(1, 2)->text(QAccessible::Name), left);
    }
};

TIPOLUX_TEST_MAIN(TestAccessibleCalendar)
#include "tst_accessiblecalendar.moc"
