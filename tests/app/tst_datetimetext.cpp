// Reading typed and stored card dates and times: day-month-year on every machine.
#include "app/datetimetext.h"

#include <QTest>

using namespace snv;

class TestDateTimeText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the typed text and how it must be shown; an empty shown value means the text
    // is not a date.
    void dateText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("already formatted") << "24/12/2001"
                                           << "24/12/2001";
        QTest::newRow("one-digit day and month") << "3/4/1999"
                                                 << "03/04/1999";
        // Read day first, 12/1 is the 12th of January, not the 1st of December.
        QTest::newRow("day before month, not month before day") << "12/1/2005"
                                                                << "12/01/2005";
        // Two-digit years 00 to 29 fall in the 2000s and 30 onward in the 1900s: 03 gives 2003, 29
        // gives 2029 and 30 gives 1930.
        QTest::newRow("two-digit year, this century") << "1/2/03"
                                                      << "01/02/2003";
        QTest::newRow("two-digit year 29") << "1/2/29"
                                           << "01/02/2029";
        QTest::newRow("two-digit year 30") << "1/2/30"
                                           << "01/02/1930";
        QTest::newRow("dashes") << "7-8-2010"
                                << "07/08/2010";
        QTest::newRow("dots and blanks") << " 7. 8. 2010 "
                                         << "07/08/2010";
        // A leading four-digit number is taken as the year, and the rest as month then day.
        QTest::newRow("year first") << "2010-08-07"
                                    << "07/08/2010";
        QTest::newRow("month name") << "1 Feb 2003"
                                    << "01/02/2003";
        QTest::newRow("month name first") << "February 1, 2003"
                                          << "01/02/2003";
        QTest::newRow("leap day") << "29/2/2004"
                                  << "29/02/2004";
        // A day the month doesn't have is rejected, not carried into the next month.
        QTest::newRow("31st of February") << "31/02/2001"
                                          << "";
        QTest::newRow("not a leap year") << "29/2/2001"
                                         << "";
        // Month 13 is rejected rather than read month first.
        QTest::newRow("month 13") << "1/13/2001"
                                  << "";
        QTest::newRow("day and month only") << "1/2"
                                            << "";
        QTest::newRow("word") << "yesterday"
                              << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("three-digit day") << "101/2/2001"
                                         << "";
        // "Fe" is not taken for February, though "Feb" is.
        QTest::newRow("too short a month name") << "1 Fe 2003"
                                                << "";
    }
    // One row checks three functions: the shown text, whether a date can be read, and whether a
    // problem is reported.
    void dateText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        // What is not a date stays as typed, for the user to correct.
        QCOMPARE(app::CardDateText(typed), shown.isEmpty() ? typed : shown);
        QCOMPARE(app::ReadCardDate(typed).has_value(), !shown.isEmpty());
        // Empty text reports no problem, even though it is not a date.
        QCOMPARE(app::CardDateProblem(typed).isEmpty(), !shown.isEmpty() || typed.isEmpty());
    }

    void dateProblemSaysWhy_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("problem");
        QTest::newRow("31st of February") << "31/02/2001"
                                          << "February 2001 has no day 31.";
        // One or two parts, as in "1999" or "07/1998", give the message that asks for all three
        // parts.
        QTest::newRow("year only")
            << "1999"
            << "A date needs a day, a month and a year: write it as day/month/year, for example 25/12/1998.";
        QTest::newRow("month and year")
            << "07/1998"
            << "A date needs a day, a month and a year: write it as day/month/year, for example 25/12/1998.";
        // A second part of 25 can't be a month, so the message says that dates are read day first.
        QTest::newRow("month first") << "12/25/1998"
                                     << "There is no month 25: dates are read day/month/year.";
        QTest::newRow("word") << "late in 1998"
                              << "This is not a date: write it as day/month/year, for example 25/12/1998.";
        QTest::newRow("day 0 of a named month") << "0 Feb 2003"
                                                << "February 2003 has no day 0.";
        QTest::newRow("a date") << "25/12/1998"
                                << "";
        // Text of only blanks counts as empty, so no problem is reported.
        QTest::newRow("blanks") << "  "
                                << "";
    }
    void dateProblemSaysWhy()
    {
        QFETCH(QString, typed);
        QFETCH(QString, problem);
        QCOMPARE(app::CardDateProblem(typed), problem);
    }

    // Times are shown as 24-hour HH:MM; text that can't be read as a time is shown as typed.
    void timeText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one-digit hour and minute") << "9:5"
                                                   << "09:05";
        QTest::newRow("formatted") << "23:59"
                                   << "23:59";
        QTest::newRow("seconds dropped") << "10:11:12"
                                         << "10:11";
        QTest::newRow("pm") << "2:30 pm"
                            << "14:30";
        // 12 am is hour 0, and 12:15am becomes 00:15.
        QTest::newRow("12 am is midnight") << "12:15am"
                                           << "00:15";
        QTest::newRow("hour with pm") << "7 PM"
                                      << "19:00";
        QTest::newRow("word stays") << "late"
                                    << "late";
        // A bare hour is kept as typed, but with am or pm it is read, as in "7 PM".
        QTest::newRow("bare number stays") << "9"
                                           << "9";
        QTest::newRow("hour 24 stays") << "24:00"
                                       << "24:00";
        QTest::newRow("minute 60 stays") << "10:60"
                                         << "10:60";
        // 13 is not an hour on a 12-hour clock, so "13:00 pm" stays as typed.
        QTest::newRow("13 pm stays") << "13:00 pm"
                                     << "13:00 pm";
    }
    void timeText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QCOMPARE(app::CardTimeText(typed), shown);
    }
};

QTEST_GUILESS_MAIN(TestDateTimeText)
#include "tst_datetimetext.moc"
