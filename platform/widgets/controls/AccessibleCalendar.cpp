#include "platform/widgets/controls/AccessibleCalendar.h"

#include "platform/widgets/controls/TCalendar.h"

#include <QAccessible>
#include <QDate>
#include <QPointer>
#include <QTimer>

namespace {

constexpr int kHeaders = TCalendar::kColumns;
constexpr int kWeeks = TCalendar::kRows - 1;
constexpr int kParts = kHeaders + kWeeks * TCalendar::kColumns;

// A date as a reader says it: the weekday, the day, then the month and the
// year as the dialog's title shows them ("Terça-feira, 4 de Maio 2027").
QString spokenDate(const QDate& date)
{
    static const char* const days[] = {"Segunda-feira", "Terça-feira", "Quarta-feira",
                                       "Quinta-feira",  "Sexta-feira", "Sábado",
                                       "Domingo"};
    return QStringLiteral("%1, %2 de %3")
        .arg(QString::fromUtf8(days[date.dayOfWeek() - 1]))
        .arg(date.day())
        .arg(formatMonthYear(TDateTime::encodeDate(date.year(), date.month(), date.day())));
}

// Where a date stands in the grid of its month, as the grid places it.
QPoint cellOf(const QDate& date)
{
    const int index = QDate(date.year(), date.month(), 1).dayOfWeek() % 7 + date.day() - 1;
    return QPoint(index % TCalendar::kColumns, 1 + index / TCalendar::kColumns);
}

int partIndex(QPoint cell)
{
    return cell.y() * TCalendar::kColumns + cell.x();
}

// One place of the grid: a day name in the header row, or a cell below it
// that holds a day of the shown month or nothing.
class CalendarPart : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    CalendarPart(TCalendar* grid, int column, int row) : m_grid(grid), m_column(column), m_row(row)
    {
    }

    bool isValid() const override { return !m_grid.isNull(); }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_grid.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

    QAccessible::Role role() const override
    {
        return m_row == 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
    }

    QString text(QAccessible::Text type) const override
    {
        if (type != QAccessible::Name || !isValid())
            return {};
        // A reader says every day of a new week as the selection enters it;
        // the selected day alone says its whole date, so it stands out among
        // the plain numbers of the others, as it does on screen.
        QString shown = m_grid->cellText(m_column, m_row);
        if (m_row == 0 || shown.isEmpty() || !isSelected())
            return shown;
        const QDate month = m_grid->selectedDate().date();
        return spokenDate(QDate(month.year(), month.month(), shown.toInt()));
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect cell = m_grid->cellRect(m_column, m_row);
        return cell.translated(m_grid->mapToGlobal(QPoint(0, 0)));
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        state.invisible = !m_grid->isVisible();
        if (m_row == 0 || m_grid->cellText(m_column, m_row).isEmpty())
            return state;
        state.focusable = true;
        state.selectable = true;
        state.selected = isSelected();
        state.focused = state.selected && m_grid->hasFocus();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface && m_row > 0)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override
    {
        return isValid() && m_grid->selectedCell() == QPoint(m_column, m_row);
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override
    {
        auto* table = static_cast<AccessibleCalendar*>(parent());
        return {table->child(m_column)};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row - 1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    QPointer<TCalendar> m_grid;
    int m_column;
    int m_row;
};

QAccessibleInterface* calendarFactory(const QString& /*className*/, QObject* object)
{
    if (auto* grid = qobject_cast<TCalendar*>(object))
        return new AccessibleCalendar(grid);
    return nullptr;
}

AccessibleCalendar* readerOf(TCalendar* grid)
{
    if (!QAccessible::isActive())
        return nullptr;
    return dynamic_cast<AccessibleCalendar*>(QAccessible::queryAccessibleInterface(grid));
}

void tell(QAccessibleInterface* part, QAccessible::Event type)
{
    QAccessibleEvent event(part, type);
    QAccessible::updateAccessibility(&event);
}

void tellState(QAccessibleInterface* part, bool focused)
{
    QAccessible::State changed;
    changed.selected = true;
    changed.focused = focused;
    QAccessibleStateChangeEvent event(part, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace

AccessibleCalendar::AccessibleCalendar(TCalendar* grid)
    : QAccessibleWidget(grid, QAccessible::Table)
{
}

AccessibleCalendar::~AccessibleCalendar()
{
    for (const QAccessible::Id id : std::as_const(m_parts))
        QAccessible::deleteAccessibleInterface(id);
}

void AccessibleCalendar::install()
{
    QAccessible::installFactory(calendarFactory);
}

TCalendar* AccessibleCalendar::grid() const
{
    return static_cast<TCalendar*>(widget());
}

void AccessibleCalendar::dateChanged(TCalendar* grid, const QDate& before)
{
    AccessibleCalendar* table = readerOf(grid);
    const QDate now = grid->selectedDate().date();
    if (!table || now == before)
        return;
    QAccessibleInterface* left = table->part(partIndex(cellOf(before)));
    QAccessibleInterface* cell = table->selectedCell();
    if (before.year() != now.year() || before.month() != now.month()) {
        for (int index = kHeaders; index < kParts; ++index)
            tell(table->part(index), QAccessible::NameChanged);
    } else {
        tell(left, QAccessible::NameChanged);
        tell(cell, QAccessible::NameChanged);
    }
    const bool focused = grid->hasFocus();
    tellState(left, focused);
    tellState(cell, focused);
    tell(cell, QAccessible::Selection);
    if (focused)
        tell(cell, QAccessible::Focus);
}

void AccessibleCalendar::focusTaken(TCalendar* grid)
{
    // After the toolkit's own focus event for the grid, which a reader would
    // otherwise take as the last word on where the focus is.
    QTimer::singleShot(0, grid, [grid] {
        if (AccessibleCalendar* table = readerOf(grid); table && grid->hasFocus())
            tell(table->selectedCell(), QAccessible::Focus);
    });
}

QAccessibleInterface* AccessibleCalendar::part(int index) const
{
    if (index < 0 || index >= kParts)
        return nullptr;
    if (m_parts.isEmpty()) {
        for (int i = 0; i < kParts; ++i)
            m_parts.append(QAccessible::registerAccessibleInterface(
                new CalendarPart(grid(), i % TCalendar::kColumns, i / TCalendar::kColumns)));
    }
    return QAccessible::accessibleInterface(m_parts.at(index));
}

QAccessibleInterface* AccessibleCalendar::selectedCell() const
{
    return part(partIndex(grid()->selectedCell()));
}

void* AccessibleCalendar::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

int AccessibleCalendar::childCount() const
{
    return kParts;
}

QAccessibleInterface* AccessibleCalendar::child(int index) const
{
    return part(index);
}

int AccessibleCalendar::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child)
        return -1;
    part(0); // the parts exist from here on
    return static_cast<int>(
        m_parts.indexOf(QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child))));
}

QAccessibleInterface* AccessibleCalendar::focusChild() const
{
    return grid()->hasFocus() ? selectedCell() : nullptr;
}

QAccessibleInterface* AccessibleCalendar::childAt(int x, int y) const
{
    const QPoint inGrid = grid()->mapFromGlobal(QPoint(x, y));
    for (int index = 0; index < kParts; ++index)
        if (grid()
                ->cellRect(index % TCalendar::kColumns, index / TCalendar::kColumns)
                .contains(inGrid))
            return part(index);
    return nullptr;
}

QAccessibleInterface* AccessibleCalendar::caption() const
{
    return nullptr;
}

QAccessibleInterface* AccessibleCalendar::summary() const
{
    return nullptr;
}

QString AccessibleCalendar::columnDescription(int column) const
{
    return grid()->cellText(column, 0);
}

QString AccessibleCalendar::rowDescription(int) const
{
    return {};
}

int AccessibleCalendar::columnCount() const
{
    return TCalendar::kColumns;
}

int AccessibleCalendar::rowCount() const
{
    return kWeeks;
}

int AccessibleCalendar::selectedCellCount() const
{
    return 1;
}

int AccessibleCalendar::selectedColumnCount() const
{
    return 0;
}

int AccessibleCalendar::selectedRowCount() const
{
    return 0;
}

QList<QAccessibleInterface*> AccessibleCalendar::selectedCells() const
{
    return {selectedCell()};
}

QList<int> AccessibleCalendar::selectedColumns() const
{
    return {};
}

QList<int> AccessibleCalendar::selectedRows() const
{
    return {};
}

QAccessibleInterface* AccessibleCalendar::cellAt(int row, int column) const
{
    if (row < 0 || row >= kWeeks || column < 0 || column >= TCalendar::kColumns)
        return nullptr;
    return part(kHeaders + row * TCalendar::kColumns + column);
}

bool AccessibleCalendar::isColumnSelected(int) const
{
    return false;
}

bool AccessibleCalendar::isRowSelected(int) const
{
    return false;
}

// A reader picks days as the user does, one at a time with the arrows; whole
// rows and columns are never selected.
bool AccessibleCalendar::selectRow(int)
{
    return false;
}

bool AccessibleCalendar::selectColumn(int)
{
    return false;
}

bool AccessibleCalendar::unselectRow(int)
{
    return false;
}

bool AccessibleCalendar::unselectColumn(int)
{
    return false;
}

void AccessibleCalendar::modelChange(QAccessibleTableModelChangeEvent*) {}
