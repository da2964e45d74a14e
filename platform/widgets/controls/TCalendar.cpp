#include "platform/widgets/controls/TCalendar.h"

#include "platform/widgets/controls/AccessibleCalendar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor kGridLine(192, 192, 192);
const QColor kHeaderLight(255, 255, 255);
const QColor kHeaderShadow(128, 128, 128);

} // namespace

TCalendar::TCalendar(QWidget* parent) : QWidget(parent), m_date(TDateTime::today())
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    AccessibleCalendar::install();
}

void TCalendar::setSelectedDate(const TDateTime& date)
{
    date.date(); // refuses a date outside the range before anything changes
    const QDate before = m_date.date();
    m_date = date;
    update();
    AccessibleCalendar::dateChanged(this, before);
}

void TCalendar::stepMonth(int step)
{
    const QDate current = m_date.date();
    // The day after the month's last day, or the day before its first,
    // lies in the target month with the year carried over.
    const TDateTime edge =
        step > 0
            ? TDateTime::encodeDate(current.year(), current.month(), current.daysInMonth()) + 1.0
            : TDateTime::encodeDate(current.year(), current.month(), 1) - 1.0;
    const QDate target = edge.date();
    setSelectedDate(TDateTime::encodeDate(target.year(), target.month(),
                                          std::min(current.day(), target.daysInMonth())));
}

int TCalendar::columnWidth() const
{
    return (width() - (kColumns - 1) * kGridLineWidth) / kColumns;
}

int TCalendar::rowHeight() const
{
    return (height() - (kRows - 1) * kGridLineWidth) / kRows;
}

QRect TCalendar::cellRect(int column, int row) const
{
    return QRect(column * (columnWidth() + kGridLineWidth), row * (rowHeight() + kGridLineWidth),
                 columnWidth(), rowHeight());
}

int TCalendar::dayAt(int column, int row) const
{
    if (row < 1 || row >= kRows || column < 0 || column >= kColumns)
        return 0;
    const QDate shown = m_date.date();
    const int firstColumn = QDate(shown.year(), shown.month(), 1).dayOfWeek() % 7;
    const int day = (row - 1) * kColumns + column - firstColumn + 1;
    return day >= 1 && day <= shown.daysInMonth() ? day : 0;
}

QString TCalendar::cellText(int column, int row) const
{
    if (row == 0)
        return shortDayName(column + 1);
    const int day = dayAt(column, row);
    return day ? QString::number(day) : QString();
}

QPoint TCalendar::selectedCell() const
{
    const QDate shown = m_date.date();
    const int index = QDate(shown.year(), shown.month(), 1).dayOfWeek() % 7 + shown.day() - 1;
    return QPoint(index % kColumns, 1 + index / kColumns);
}

void TCalendar::selectCell(int column, int row)
{
    const int day = dayAt(column, row);
    if (!day)
        return;
    const QDate shown = m_date.date();
    setSelectedDate(TDateTime::encodeDate(shown.year(), shown.month(), day));
}

QPoint TCalendar::cellAt(const QPoint& position) const
{
    const int column = position.x() / (columnWidth() + kGridLineWidth);
    const int row = position.y() / (rowHeight() + kGridLineWidth);
    if (column >= kColumns || row >= kRows || !cellRect(column, row).contains(position))
        return QPoint(-1, -1);
    return QPoint(column, row);
}

QSize TCalendar::sizeHint() const
{
    return QSize(283, 146);
}

void TCalendar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Base));
    const QPoint selected = selectedCell();
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const QRect cell = cellRect(column, row);
            QColor text = palette().color(QPalette::Text);
            if (row == 0) {
                p.fillRect(cell, palette().color(QPalette::Button));
                p.setPen(kHeaderLight);
                p.drawLine(cell.topLeft(), cell.topRight());
                p.drawLine(cell.topLeft(), cell.bottomLeft());
                p.setPen(kHeaderShadow);
                p.drawLine(cell.bottomLeft(), cell.bottomRight());
                p.drawLine(cell.topRight(), cell.bottomRight());
                text = palette().color(QPalette::ButtonText);
            } else if (QPoint(column, row) == selected) {
                p.fillRect(cell, palette().color(QPalette::Highlight));
                text = palette().color(QPalette::HighlightedText);
            }
            p.setPen(text);
            p.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, cellText(column, row));
        }
    }
    // One line after every column and every row, as the cells were measured.
    p.setPen(kGridLine);
    for (int column = 0; column < kColumns; ++column) {
        const int x = cellRect(column, 0).right() + kGridLineWidth;
        p.drawLine(x, 0, x, kRows * (rowHeight() + kGridLineWidth) - 1);
    }
    for (int row = 0; row < kRows; ++row) {
        const int y = cellRect(0, row).bottom() + kGridLineWidth;
        p.drawLine(0, y, kColumns * (columnWidth() + kGridLineWidth) - 1, y);
    }
}

void TCalendar::keyPressEvent(QKeyEvent* event)
{
    QPoint target = selectedCell();
    switch (event->key()) {
    case Qt::Key_Left:
        target.rx() -= 1;
        break;
    case Qt::Key_Right:
        target.rx() += 1;
        break;
    case Qt::Key_Up:
        target.ry() -= 1;
        break;
    case Qt::Key_Down:
        target.ry() += 1;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // A cell outside the grid or without a day leaves the selection where it is.
    selectCell(target.x(), target.y());
}

void TCalendar::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    AccessibleCalendar::focusTaken(this);
}

void TCalendar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint cell = cellAt(event->position().toPoint());
    selectCell(cell.x(), cell.y());
}
