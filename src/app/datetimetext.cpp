/*
 * Reads and normalises the dates and times typed on cards. fieldsOf splits a date into three parts
 * and decides which part is the day, month and year; ReadCardDate accepts them only if they make a
 * real date, CardDateText rewrites an accepted date as dd/MM/yyyy and leaves other text as typed,
 * and CardDateProblem explains why a non-empty text was refused. Times follow the same pattern
 * with ReadCardTime, CardTimeText and CardTimeProblem, and ReadStoredDate also accepts a date
 * followed by a time.
 */
#include "datetimetext.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

namespace snv::app {

namespace {

// 1 to 12 for an English month name or its first three letters or more, else 0.
int monthOfName(const QString &word)
{
    static const QStringList names{QStringLiteral("january"), QStringLiteral("february"), QStringLiteral("march"),
                                   QStringLiteral("april"),   QStringLiteral("may"),      QStringLiteral("june"),
                                   QStringLiteral("july"),    QStringLiteral("august"),   QStringLiteral("september"),
                                   QStringLiteral("october"), QStringLiteral("november"), QStringLiteral("december")};
    const QString lower = word.toLower();
    // Two letters never match, so "ma" is not March; a prefix matches the first name in calendar
    // order, so "mar" gives 3, while "juni" or "januaryx" give 0.
    if (lower.size() < 3)
        return 0;
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).startsWith(lower))
            return i + 1;
    }
    return 0;
}

bool isNumber(const QString &part, int maxDigits)
{
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    return part.size() <= maxDigits && digits.match(part).hasMatch();
}

// Years of one or two digits are windowed as the desktop does it (30 -> 1930, 29 -> 2029).
int fullYear(const QString &part)
{
    const int year = part.toInt();
    // A year of three or more digits below 100, such as "0099", gives 0, which the callers treat
    // as unreadable.
    if (part.size() > 2)
        return year >= 100 ? year : 0;
    return year < 30 ? 2000 + year : 1900 + year;
}

// Year, month and day as a text writes them, before checking that they make a date.
struct DateFields {
    int parts = 0;         // how many parts the text has
    bool readable = false; // numbers (or a month name) where each part belongs
    int year = 0, month = 0, day = 0;
};

DateFields fieldsOf(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[/\\-.,\\s]+"));
    // Runs of slashes, hyphens, dots, commas and blanks count as one separator, so "25 / 12 /
    // 1998" has three parts.
    const QStringList parts = text.trimmed().split(separators, Qt::SkipEmptyParts);
    DateFields fields;
    fields.parts = int(parts.size());
    if (parts.size() != 3)
        return fields;
    // A month written as a name may stand first ("Feb 1 2003") or second ("1 Feb 2003").
    for (int named = 0; named < 2; ++named) {
        const int month = monthOfName(parts.at(named));
        if (month == 0)
            continue;
        const QString &day = parts.at(named == 0 ? 1 : 0);
        // The fields are filled even when a part is not a number of the right length, so
        // CardDateProblem can still report on them; the year is always the third part in this
        // form.
        fields.readable = isNumber(day, 2) && isNumber(parts.at(2), 4);
        fields.year = fullYear(parts.at(2));
        fields.month = month;
        fields.day = day.toInt();
        return fields;
    }
    for (const QString &part : parts) {
        if (!isNumber(part, 4))
            return fields;
    }
    // A four-digit first part is read as year, month, day: "1998-12-25" gives 25 December 1998.
    if (parts.at(0).size() == 4 && parts.at(1).size() <= 2 && parts.at(2).size() <= 2) {
        fields = {3, true, fullYear(parts.at(0)), parts.at(1).toInt(), parts.at(2).toInt()};
        return fields;
    }
    if (parts.at(0).size() > 2 || parts.at(1).size() > 2)
        return fields;
    // Otherwise the order is day, month, year with at most two digits for day and month:
    // "25/12/98" gives 25 December 1998, and "1998/1/123" is refused above.
    fields = {3, true, fullYear(parts.at(2)), parts.at(1).toInt(), parts.at(0).toInt()};
    return fields;
}

const QString WrittenAs = QStringLiteral("write it as day/month/year, for example 25/12/1998.");

} // namespace

std::optional<QDate> ReadCardDate(const QString &text)
{
    const DateFields f = fieldsOf(text);
    if (!f.readable || f.year == 0 || !QDate::isValid(f.year, f.month, f.day))
        return std::nullopt;
    return QDate(f.year, f.month, f.day);
}

std::optional<QDate> ReadStoredDate(const QString &text)
{
    if (const auto date = ReadCardDate(text))
        return date;
    // The date part must end in a digit and is cut off at the last blank or 'T' before the time,
    // so "25/12/1998 14:30" and "1998-12-25T14:30:00" both read; the time must be valid too,
    // although only the date is returned.
    static const QRegularExpression withTime(
        QStringLiteral("^(.*\\d)(?:\\s+|T)(\\d{1,2}:\\d{1,2}(?::\\d{1,2})?(?:\\s*[ap]m?)?)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto match = withTime.match(text);
    if (!match.hasMatch() || !ReadCardTime(match.captured(2)))
        return std::nullopt;
    return ReadCardDate(match.captured(1));
}

QString CardDateText(const QString &typed)
{
    const auto date = ReadCardDate(typed);
    return date ? date->toString(QStringLiteral("dd/MM/yyyy")) : typed;
}

QString CardDateProblem(const QString &text)
{
    if (text.trimmed().isEmpty() || ReadCardDate(text))
        return {};
    const DateFields f = fieldsOf(text);
    if (f.parts < 3)
        return QStringLiteral("A date needs a day, a month and a year: ") + WrittenAs;
    if (!f.readable || f.year == 0)
        return QStringLiteral("This is not a date: ") + WrittenAs;
    // A month out of range only reaches this point when the fields were readable: "25/13/1998"
    // gives "There is no month 13", while "31/2/2001" falls through to "February 2001 has no day
    // 31."
    if (f.month < 1 || f.month > 12)
        return QStringLiteral("There is no month %1: dates are read day/month/year.").arg(f.month);
    return QStringLiteral("%1 %2 has no day %3.").arg(QLocale::c().monthName(f.month)).arg(f.year).arg(f.day);
}

std::optional<QTime> ReadCardTime(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2})(?::(\\d{1,2}))?(?::(\\d{1,2}))?\\s*([ap]m?)?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto match = form.match(text.trimmed());
    const bool hasMinutes = match.hasMatch() && !match.captured(2).isEmpty();
    const QString half = match.captured(4).toLower();
    // A lone number needs am or pm to count as a time: "14" is refused, while "2pm" gives 14:00.
    if (!match.hasMatch() || (!hasMinutes && half.isEmpty()))
        return std::nullopt;
    int hour = match.captured(1).toInt();
    if (!half.isEmpty()) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        // With am or pm the hour must be 1 to 12: "12am" gives 0, "12pm" gives 12 and "7p" gives
        // 19.
        hour = hour % 12 + (half.startsWith(QLatin1Char('p')) ? 12 : 0);
    }
    const QTime time(hour, match.captured(2).toInt(), match.captured(3).toInt());
    // Minutes or seconds out of range, as in "14:75", or hour 24 make an invalid QTime and give
    // nothing.
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

QString CardTimeText(const QString &typed)
{
    const auto time = ReadCardTime(typed);
    // Seconds are dropped in the normalised text: "2:05 pm" becomes "14:05".
    return time ? time->toString(QStringLiteral("hh:mm")) : typed;
}

QString CardTimeProblem(const QString &text)
{
    // As with dates, an empty or blank field has no problem.
    if (text.trimmed().isEmpty() || ReadCardTime(text))
        return {};
    return QStringLiteral("Write it as hours and minutes, for example 14:30.");
}

} // namespace snv::app
