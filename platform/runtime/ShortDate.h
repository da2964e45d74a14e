#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>

// The one rule for the dates this machine shows, writes into the ceremony-date
// slot and reads back from it. Each takes the system's regional settings from
// the first of LC_ALL, LC_TIME and LANG that is set; C, POSIX, C.UTF-8, no
// locale variable and names Qt does not know have no regional format, and
// take the Brazilian dd/MM/yyyy.

// The status bar's date: the system's regional short format as it stands,
// however long (the date part only, never the time of day).
QString formatShortDate(const QDate& date);

// The ceremony date as the calendar writes it: the regional short format when
// it is numeric and fits the slot's ten characters, dd/MM/yyyy otherwise.
QString formatSlotDate(const QDate& date);

// A ceremony date as read by the board, the agenda and the check: in this
// machine's slot format first, exactly as its calendar writes it, so that
// what it wrote is read as the same day; then by the Brazilian forms of a
// typed date (parseTypedDate), for files from another machine or typed by
// hand. A two-digit year below 50 is 20yy, as typed dates have it.
std::optional<QDate> parseSlotDate(QStringView text);

// The rule for one regional short pattern: the pattern itself when its text
// has nothing but digits, spaces and punctuation, never runs past ten
// characters and reads back as the same date; "dd/MM/yyyy" otherwise. Digits
// are always written in the Latin form, the only one the slot's code page has.
QString numericShortPattern(const QString& regionalPattern);
