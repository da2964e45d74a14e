#pragma once

#include <QAccessibleWidget>
#include <QList>

class TCalendar;
class QDate;

// The month grid as a screen reader reads it: a table of seven columns,
// headed by the day names, whose cells are the days of the shown month, named
// by their numbers as shown; the selected day is named by its full date
// ("Terça-feira, 4 de Maio 2027"). It is the selected cell and, while the
// grid has the keyboard focus, the focused one, so a reader says the new date
// when it moves, also into another month.
class AccessibleCalendar : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit AccessibleCalendar(TCalendar* grid);
    ~AccessibleCalendar() override;
    AccessibleCalendar(const AccessibleCalendar&) = delete;
    AccessibleCalendar& operator=(const AccessibleCalendar&) = delete;

    // Gives every TCalendar this interface; the grid does it when it is built.
    static void install();

    // The grid tells its readers that its day moved from `before`: the cells
    // whose names changed are named anew (all of them in another month), the
    // old day is unselected, the new one selected and, while the grid has the
    // focus, focused.
    static void dateChanged(TCalendar* grid, const QDate& before);
    // The grid took the focus: the selected day is the focused cell.
    static void focusTaken(TCalendar* grid);

    TCalendar* grid() const;

    void* interface_cast(QAccessible::InterfaceType type) override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // QAccessibleTableInterface: rows are the six weeks below the day names.
    QAccessibleInterface* caption() const override;
    QAccessibleInterface* summary() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int columnCount() const override;
    int rowCount() const override;
    int selectedCellCount() const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    QAccessibleInterface* cellAt(int row, int column) const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int column) override;
    bool unselectRow(int row) override;
    bool unselectColumn(int column) override;
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

private:
    // Children: the seven day names, then the cells row by row. Built on
    // first use and kept, since a cell is a place in the grid, not a date.
    QAccessibleInterface* part(int index) const;
    QAccessibleInterface* selectedCell() const;

    mutable QList<QAccessible::Id> m_parts;
};
