#include "tools/common/TypedDate.h"

#include <QRegularExpression>

std::optional<QDate> parseTypedDate(QStringView text)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*(\d{1,2})([/.-])(\d{1,2})\2(\d{4}|\d{2})\s*$)"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    int year = m.capturedView(4).toInt();
    if (m.capturedLength(4) == 2)
        year += year < 50 ? 2000 : 1900;
    const QDate date(year, m.capturedView(3).toInt(), m.capturedView(1).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<int> parseTypedTime(QStringView text)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*(\d{1,2})\s*(?:[:.hH]\s*(\d{2})?)?\s*[hH]?\s*$)"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int hours = m.capturedView(1).toInt();
    const int minutes = m.capturedLength(2) ? m.capturedView(2).toInt() : 0;
    if (hours > 23 || minutes > 59)
        return std::nullopt;
    return hours * 60 + minutes;
}
