#include "platform/runtime/ShortDate.h"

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

// Dates take their format from the first of LC_ALL, LC_TIME and LANG that is
// set, as the C library and Qt's system locale find it. C, POSIX, C.UTF-8
// and names Qt does not know give Qt's C locale: no regional format.
bool hasRegionalFormat()
{
    QByteArray name = qgetenv("LC_ALL");
    if (name.isEmpty())
        name = qgetenv("LC_TIME");
    if (name.isEmpty())
        name = qgetenv("LANG");
    return !name.isEmpty() && QLocale(QString::fromLatin1(name)).language() != QLocale::C;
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
    // Chosen once, as the system's locale is read once per process.
    static const QString pattern =
        hasRegionalFormat()
            ? numericShortPattern(QLocale::system().dateFormat(QLocale::ShortFormat))
            : kBrazilianPattern;
    return QLocale::c().toString(date, pattern);
}
