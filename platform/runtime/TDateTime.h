#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// A point in time as the forms keep it: a count of days since 30 December
// 1899, whose whole part is the date and whose fraction the time of day.
// Before that day the count is negative and the fraction still counts
// forwards from midnight, so -1.25 is 29 December 1899 at 06:00. Dates run
// from 1 January of the year 1 to 31 December 9999; every conversion that
// would leave that range raises EConvertError.
class TDateTime {
public:
    TDateTime() = default;
    explicit TDateTime(double days) : m_days(days) {}

    // Raise EConvertError for a date that does not exist or lies outside the range.
    static TDateTime fromDate(const QDate& date);
    static TDateTime encodeDate(int year, int month, int day);

    // Today at midnight, and the current moment with its time of day.
    static TDateTime today();
    static TDateTime now();

    double value() const { return m_days; }

    // The calendar date of the whole part; raises EConvertError outside the range.
    QDate date() const;
    // Whether date() would succeed.
    bool isInRange() const;

    TDateTime operator+(double days) const { return TDateTime(m_days + days); }
    TDateTime operator-(double days) const { return TDateTime(m_days - days); }
    bool operator==(const TDateTime& other) const = default;

private:
    double m_days = 0.0;
};

// The full Portuguese name of a month, 1 = "Janeiro" to 12 = "Dezembro".
QString monthName(int month);

// The short Portuguese name of a weekday, 1 = "Dom" (Sunday) to 7 = "Sab".
QString shortDayName(int dayOfWeek);

// The pattern "MMMM YYYY": the month's full name, a space and the year in
// four digits ("Março 2024").
QString formatMonthYear(const TDateTime& date);
