#include "DataCurta.h"

#include <QLocale>

namespace {

const QString kFormatoBrasileiro = QStringLiteral("dd/MM/yyyy");

// The ceremony-date slot holds ten characters; a longer date would be cut.
constexpr int kLarguraMaxima = 10;

// A date whose every field takes its widest form (two-digit day and month, a
// four-digit year), in the century Qt reads a two-digit year in, so that
// every numeric pattern reads it back.
const QDate kDataDeProva(1999, 12, 28);

bool soDigitosESinais(const QString& texto)
{
    for (const QChar c : texto)
        if (c.unicode() < 0x20 || c.unicode() >= 0x7f || c.isLetter())
            return false;
    return true;
}

// Dates take their format from the first of LC_ALL, LC_TIME and LANG that is
// set, as the C library and Qt's system locale find it. C, POSIX, C.UTF-8
// and names Qt does not know give Qt's C locale: no regional format.
bool temFormatoRegional()
{
    QByteArray nome = qgetenv("LC_ALL");
    if (nome.isEmpty())
        nome = qgetenv("LC_TIME");
    if (nome.isEmpty())
        nome = qgetenv("LANG");
    return !nome.isEmpty() && QLocale(QString::fromLatin1(nome)).language() != QLocale::C;
}

} // namespace

QString formatoNumericoCurto(const QString& padraoRegional)
{
    const QLocale latino = QLocale::c();
    const QString prova = latino.toString(kDataDeProva, padraoRegional);
    const bool cabe = !prova.isEmpty() && prova.size() <= kLarguraMaxima &&
                      soDigitosESinais(prova) &&
                      latino.toDate(prova, padraoRegional) == kDataDeProva;
    return cabe ? padraoRegional : kFormatoBrasileiro;
}

QString formatarDataCurta(const QDate& date)
{
    // Chosen once, as the system's locale is read once per process.
    static const QString formato =
        temFormatoRegional()
            ? formatoNumericoCurto(QLocale::system().dateFormat(QLocale::ShortFormat))
            : kFormatoBrasileiro;
    return QLocale::c().toString(date, formato);
}
