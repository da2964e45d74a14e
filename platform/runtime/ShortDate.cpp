#include "platform/runtime/ShortDate.h"

#include "platform/runtime/TypedDate.h"

#include <QLocale>

namespace {

const QString kBrazilianPattern = QStringLiteral("dd/MM/yyyy");

// The ceremony-date slot holds ten characters; a longer date would be cut.
constexpr int kMaximumWidth = 10;

// A date whose every field takes its widest form (two-digit day and month, a
// four-digit year), in the century Qt reads a two-digit year in, so that
// every numeric pattern reads it back.
const QDate kProbeDate(1999, 12, 28);

bool onlyDigitsAndSigns(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() >= 0x7f || c.isLetter())
            return false;
    return true;
}

// The system's locale when it has a regional format, as the C library and
// Qt's system locale find it; nothing for C, POSIX, C.UTF-8 and names Qt
// does not know, which give Qt's C locale.
std::optional<QLocale> regionalLocale()
{
    QByteArray name = qgetenv("LC_ALL");
    if (name.isEmpty())
        name = qgetenv("LC_TIME");
    if (name.isEmpty())
        name = qgetenv("LANG");
    if (name.isEmpty() || QLocale(QString::fromLatin1(name)).language() == QLocale::C)
        return std::nullopt;
    return QLocale::system();
}

// Chosen once, as the system's locale is read once per process.
const QString& slotPattern()
{
    static const QString pattern = [] {
        const std::optional<QLocale> regional = regionalLocale();
        return regional ? numericShortPattern(regional->dateFormat(QLocale::ShortFormat))
                        : kBrazilianPattern;
    }();
    return pattern;
}

// The date `text` holds when it is exactly what `pattern` writes: d and M
// one or two digits, dd, MM and yy two, yyyy four, any other character
// itself. Read by hand, not by QLocale::toDate: the board reads a date on
// every row, on each of its reader threads.
std::optional<QDate> readAsWritten(QStringView text, QStringView pattern)
{
    int day = 0;
    int month = 0;
    int year = 0;
    qsizetype at = 0;
    for (qsizetype p = 0; p < pattern.size();) {
        const QChar letter = pattern[p];
        qsizetype run = 1;
        while (p + run < pattern.size() && pattern[p + run] == letter)
            ++run;
        p += run;
        if (letter != u'd' && letter != u'M' && letter != u'y') {
            if (text.mid(at, run) != pattern.mid(p - run, run))
                return std::nullopt;
            at += run;
            continue;
        }
        const qsizetype least = letter == u'y' ? run : run == 1 ? 1 : 2;
        const qsizetype most = letter == u'y' ? run : 2;
        int value = 0;
        qsizetype length = 0;
        while (at < text.size() && length < most && text[at] >= u'0' && text[at] <= u'9') {
            value = value * 10 + (text[at].unicode() - u'0');
            ++at;
            ++length;
        }
        if (length < least || (letter == u'y' && run != 2 && run != 4))
            return std::nullopt;
        if (letter == u'd')
            day = value;
        else if (letter == u'M')
            month = value;
        else
            year = run == 2 ? value + (value < 50 ? 2000 : 1900) : value;
    }
    const QDate date(year, month, day);
    if (at != text.size() || !date.isValid())
        return std::nullopt;
    return date;
}

} // namespace

QString numericShortPattern(const QString& regionalPattern)
{
    const QLocale latin = QLocale::c();
    const QString probe = latin.toString(kProbeDate, regionalPattern);
    const bool fits = !probe.isEmpty() && probe.size() <= kMaximumWidth &&
                      onlyDigitsAndSigns(probe) &&
                      latin.toDate(probe, regionalPattern) == kProbeDate;
    return fits ? regionalPattern : kBrazilianPattern;
}

QString formatShortDate(const QDate& date)
{
    static const std::optional<QLocale> regional = regionalLocale();
    return regional ? regional->toString(date, QLocale::ShortFormat)
                    : QLocale::c().toString(date, kBrazilianPattern);
}

QString formatSlotDate(const QDate& date)
{
    return QLocale::c().toString(date, slotPattern());
}

std::optional<QDate> parseSlotDate(QStringView text)
{
    const QString& pattern = slotPattern();
    if (pattern != kBrazilianPattern)
        if (const std::optional<QDate> date = readAsWritten(text.trimmed(), pattern))
            return date;
    return parseTypedDate(text);
}
