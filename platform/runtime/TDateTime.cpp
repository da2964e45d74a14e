#include "platform/runtime/TDateTime.h"

#include "platform/runtime/Failures.h"

#include <cmath>

namespace {

const qint64 kEpochJulianDay = QDate(1899, 12, 30).toJulianDay();
const qint64 kFirstDay = QDate(1, 1, 1).toJulianDay() - kEpochJulianDay;
const qint64 kLastDay = QDate(9999, 12, 31).toJulianDay() - kEpochJulianDay;

constexpr double kMillisecondsPerDay = 24.0 * 60 * 60 * 1000;

QString describe(const QDate& date)
{
    return date.isValid() ? date.toString(Qt::ISODate) : QStringLiteral("inexistente");
}

} // namespace

TDateTime TDateTime::fromDate(const QDate& date)
{
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        throw EConvertError(QStringLiteral("data fora do intervalo: %1").arg(describe(date)));
    return TDateTime(double(date.toJulianDay() - kEpochJulianDay));
}

TDateTime TDateTime::encodeDate(int year, int month, int day)
{
    if (!QDate::isValid(year, month, day))
        throw EConvertError(
            QStringLiteral("data inexistente: %1-%2-%3").arg(year).arg(month).arg(day));
    return fromDate(QDate(year, month, day));
}

TDateTime TDateTime::today()
{
    return fromDate(QDate::currentDate());
}

TDateTime TDateTime::now()
{
    const QDateTime moment = QDateTime::currentDateTime();
    return fromDate(moment.date()) + moment.time().msecsSinceStartOfDay() / kMillisecondsPerDay;
}

bool TDateTime::isInRange() const
{
    if (!std::isfinite(m_days))
        return false;
    const double whole = std::trunc(m_days);
    return whole >= double(kFirstDay) && whole <= double(kLastDay);
}

QDate TDateTime::date() const
{
    if (!isInRange())
        throw EConvertError(QStringLiteral("data fora do intervalo: %1 dias").arg(m_days));
    return QDate::fromJulianDay(kEpochJulianDay + qint64(std::trunc(m_days)));
}

QString monthName(int month)
{
    static const char* const names[] = {"Janeiro",  "Fevereiro", "Março",    "Abril",
                                        "Maio",     "Junho",     "Julho",    "Agosto",
                                        "Setembro", "Outubro",   "Novembro", "Dezembro"};
    if (month < 1 || month > 12)
        return QString();
    return QString::fromUtf8(names[month - 1]);
}

QString shortDayName(int dayOfWeek)
{
    static const char* const names[] = {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sab"};
    if (dayOfWeek < 1 || dayOfWeek > 7)
        return QString();
    return QString::fromLatin1(names[dayOfWeek - 1]);
}

QString formatMonthYear(const TDateTime& date)
{
    const QDate day = date.date();
    return QStringLiteral("%1 %2")
        .arg(monthName(day.month()))
        .arg(day.year(), 4, 10, QLatin1Char('0'));
}
