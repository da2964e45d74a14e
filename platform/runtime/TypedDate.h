#pragma once

#include <QDate>
#include <QStringView>

#include <optional>

// A date as people type it in the ceremony-date field: day, month and year
// separated by "/", "-" or "." (the same one twice), with one or two digits
// for day and month and two or four for the year; spaces around are allowed.
// A two-digit year below 50 is taken as 20yy, from 50 on as 19yy.
std::optional<QDate> parseTypedDate(QStringView text);

// A time of day as typed in the time field ("19:30", "19h30", "19h", "19.30",
// "9:00h"), in minutes after midnight.
std::optional<int> parseTypedTime(QStringView text);
