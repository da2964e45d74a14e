#include "DataCurta.h"

#include <QLocale>

QString formatarDataCurta(const QDate& date)
{
    return QLocale::system().toString(date, QLocale::ShortFormat);
}
