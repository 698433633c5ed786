// Dates and times as cards store them: "dd/mm/yyyy" and "hh:mm" texts. Typed and stored dates
// are read in day-month-year order on every machine, so a data set means the same everywhere.
#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

namespace snv::app {

// Day, month and year (in that order, or year first when it has four digits) separated by
// "/", "-", ".", "," or blanks; the month may be an English name. Two-digit years fall in
// 1930-2029. Empty optional when the text is not a date.
std::optional<QDate> ReadCardDate(const QString &text);
// A date as a card stores it: as ReadCardDate, and a date followed by a time of day (older
// programs and hand edits wrote "31/01/2004 10:00") reads as its date.
std::optional<QDate> ReadStoredDate(const QString &text);
// The date box's rewrite: "dd/mm/yyyy", or `typed` unchanged when it is not a date.
QString CardDateText(const QString &typed);
// Why `text` is not a date, in a sentence for the user; empty text for a date or an empty text.
QString CardDateProblem(const QString &text);

// "h:m", "h:m:s", optionally with am/pm, or "h am"/"h pm". Empty optional otherwise.
std::optional<QTime> ReadCardTime(const QString &text);
// The time box's rewrite: "hh:mm" (24-hour), or `typed` unchanged when it is not a time.
QString CardTimeText(const QString &typed);
// Why `text` is not a time, in a sentence for the user; empty text for a time or an empty text.
QString CardTimeProblem(const QString &text);

} // namespace snv::app
