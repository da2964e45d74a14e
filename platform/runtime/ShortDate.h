#pragma once

#include <QDate>
#include <QString>

// A short date as the status bar and the ceremony-date field show it (the
// date part only, never the time of day): the system's regional short format
// when it is numeric and fits the ceremony-date slot's ten characters, and
// the Brazilian dd/MM/yyyy otherwise, including on a system with no regional
// settings at all (C, POSIX, C.UTF-8 or no locale variable).
QString formatShortDate(const QDate& date);

// The rule for one regional short pattern: the pattern itself when its text
// has nothing but digits, spaces and punctuation, never runs past ten
// characters and reads back as the same date; "dd/MM/yyyy" otherwise. Digits
// are always written in the Latin form, the only one the slot's code page has.
QString numericShortPattern(const QString& regionalPattern);
