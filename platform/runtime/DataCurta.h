#pragma once

#include <QDate>
#include <QString>

// The system's short date format, as the status bar and the ceremony-date
// field show a date (the date part only, never the time of day).
QString formatarDataCurta(const QDate& date);
