#pragma once

#include "platform/runtime/TDateTime.h"

#include <QWidget>

// The month grid of the calendar dialog: seven columns (Sunday first) and
// seven rows sharing the widget's area, a header row with the short day
// names, and the days of the month of SelectedDate placed by weekday. One
// day is always selected and drawn highlighted, with or without the focus.
// The mouse and the arrow keys select other days of the shown month but
// never leave it; paging to another month is StepMonth's job.
class TCalendar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumns = 7;
    static constexpr int kRows = 7;
    static constexpr int kGridLineWidth = 1;

    explicit TCalendar(QWidget* parent = nullptr);

    // Today, without the time of day, until something else is written.
    TDateTime selectedDate() const { return m_date; }
    // Shows the month of the new date with its day selected; a time of day
    // stays in the value. A date outside the years 1 to 9999 raises
    // EConvertError and the grid keeps the date it had.
    void setSelectedDate(const TDateTime& date);

    // With +1 or -1: the same day of the next or previous month, or that
    // month's last day when it is shorter; the time of day is dropped.
    // Raises EConvertError past the year 9999 or before the year 1.
    void stepMonth(int step);

    int columnWidth() const;
    int rowHeight() const;
    QRect cellRect(int column, int row) const;
    // What a cell shows: a day name in row 0, a day number or nothing below.
    QString cellText(int column, int row) const;
    // Column and row of the selected day.
    QPoint selectedCell() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // The day shown in a cell, 0 for the header and the empty cells.
    int dayAt(int column, int row) const;
    // Selects a day of the shown month when the cell holds one.
    void selectCell(int column, int row);
    QPoint cellAt(const QPoint& position) const;

    TDateTime m_date;
};
