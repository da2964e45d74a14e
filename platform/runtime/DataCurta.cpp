#include "DataCurta.h"

#include <QLocale>

namespace {

const QString kFormatoBrasileiro = QStringLiteral("dd/MM/yyyy");

// The ceremony-date slot holds ten characters; a longer date would be cut.
constexpr int kLarguraMaxima = 10;

// A date whose every field takes its widest form (two-digit day and month, a
// four-digit year) and that a two-digit year still reads back as.
const QDate kDataDeProva(1999, 12, 28);

bool soNumeros(const QString& texto)
{
    for (const QChar c : texto)
        if (c.unicode() < 0x20 || c.unicode() >= 0x7f || c.isLetter())
            return false;
    return true;
}

// Dates take their format from the first of LC_ALL, LC_TIME and LANG that is
// set, as the C library and Qt's system locale find it. A name Qt does not
// know, like C, POSIX or C.UTF-8, gives its C locale: no regional format.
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
    const bool cabe = !prova.isEmpty() && prova.size() <= kLarguraMaxima && soNumeros(prova) &&
                      latino.toDate(prova, padraoRegional) == kDataDeProva;
    return cabe ? padraoRegional : kFormatoBrasileiro;
}

QString formatoDataCurta()
{
    static const QString formato =
        temFormatoRegional()
            ? formatoNumericoCurto(QLocale::system().dateFormat(QLocale::ShortFormat))
            : kFormatoBrasileiro;
    return formato;
}

QString formatarDataCurta(const QDate& date)
{
    return QLocale::c().toString(date, formatoDataCurta());
}
