#include "datetimetext.h"

#include <QRegularExpression>
#include <QStringList>

namespace snv {

namespace {

// 1 to 12 for an English month name or its first three letters or more, else 0.
int monthOfName(const QString &word)
{
    static const QStringList names{QStringLiteral("january"), QStringLiteral("february"), QStringLiteral("march"),
                                   QStringLiteral("april"),   QStringLiteral("may"),      QStringLiteral("june"),
                                   QStringLiteral("july"),    QStringLiteral("august"),   QStringLiteral("september"),
                                   QStringLiteral("october"), QStringLiteral("november"), QStringLiteral("december")};
    const QString lower = word.toLower();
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
    if (part.size() > 2)
        return year >= 100 ? year : 0;
    return year < 30 ? 2000 + year : 1900 + year;
}

std::optional<QDate> dateOf(int year, int month, int day)
{
    if (year == 0 || !QDate::isValid(year, month, day))
        return std::nullopt;
    return QDate(year, month, day);
}

} // namespace

std::optional<QDate> ReadCardDate(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[/\\-.,\\s]+"));
    const QStringList parts = text.trimmed().split(separators, Qt::SkipEmptyParts);
    if (parts.size() != 3)
        return std::nullopt;
    // A month written as a name may stand first ("Feb 1 2003") or second ("1 Feb 2003").
    for (int named = 0; named < 2; ++named) {
        const int month = monthOfName(parts.at(named));
        if (month == 0)
            continue;
        const QString &day = parts.at(named == 0 ? 1 : 0);
        if (!isNumber(day, 2) || !isNumber(parts.at(2), 4))
            return std::nullopt;
        return dateOf(fullYear(parts.at(2)), month, day.toInt());
    }
    for (const QString &part : parts) {
        if (!isNumber(part, 4))
            return std::nullopt;
    }
    if (parts.at(0).size() == 4 && parts.at(1).size() <= 2 && parts.at(2).size() <= 2)
        return dateOf(fullYear(parts.at(0)), parts.at(1).toInt(), parts.at(2).toInt());
    if (parts.at(0).size() > 2 || parts.at(1).size() > 2)
        return std::nullopt;
    return dateOf(fullYear(parts.at(2)), parts.at(1).toInt(), parts.at(0).toInt());
}

QString CardDateText(const QString &typed)
{
    const auto date = ReadCardDate(typed);
    return date ? date->toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

std::optional<QTime> ReadCardTime(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2})(?::(\\d{1,2}))?(?::(\\d{1,2}))?\\s*([ap]m?)?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto match = form.match(text.trimmed());
    const bool hasMinutes = match.hasMatch() && !match.captured(2).isEmpty();
    const QString half = match.captured(4).toLower();
    if (!match.hasMatch() || (!hasMinutes && half.isEmpty()))
        return std::nullopt;
    int hour = match.captured(1).toInt();
    if (!half.isEmpty()) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        hour = hour % 12 + (half.startsWith(QLatin1Char('p')) ? 12 : 0);
    }
    const QTime time(hour, match.captured(2).toInt(), match.captured(3).toInt());
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

QString CardTimeText(const QString &typed)
{
    const auto time = ReadCardTime(typed);
    return time ? time->toString(QStringLiteral("hh:mm")) : typed;
}

} // namespace snv
