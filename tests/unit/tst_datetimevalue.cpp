// SPDX-License-Identifier: MIT
#include "calendar/DateRange.h"
#include "calendar/DateTimeValue.h"

#include <QTest>

using namespace calendar::datetimevalue;

// Checks the arithmetic on dates held as a double, whose whole part counts days from 30 December
// 1899 and whose fraction is the time of day. The first tests convert such values to a date and a
// time and back, with the rounding at the edges, and the range test builds on those conversions to
// compare its results. The last two work on QDate and on format strings instead: replacing one
// part of a date by a typed number, and splitting a date format into its fields. Functions ending
// in _data supply the rows for the test of the same name.
class TestDateTimeValue : public QObject
{
    Q_OBJECT

private slots:
    void conversions_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::newRow("epoch") << 0.0 << QDate(1899, 12, 30) << QTime(0, 0);
        QTest::newRow("1900-01-01") << 2.0 << QDate(1900, 1, 1) << QTime(0, 0);
        // The fraction 0.5292510995 times 86400000 is about 45727294.997 ms, which rounds to
        // 45727295, or 12:42:07.295.
        QTest::newRow("starting value")
            << 36709.5292510995 << QDate(2000, 7, 2) << QTime(12, 42, 7, 295);
        QTest::newRow("noon") << 36709.5 << QDate(2000, 7, 2) << QTime(12, 0);
        QTest::newRow("2050-01-01") << 54789.0 << QDate(2050, 1, 1) << QTime(0, 0);
        QTest::newRow("last millisecond")
            << 54789.0 + 86399999.0 / 86400000.0 << QDate(2050, 1, 1) << QTime(23, 59, 59, 999);
        // The fraction counts forward from midnight below zero too: -1.25 is day -1 plus 0.25 of a
        // day, so 06:00 on the 29th. Rounding down to day -2 would give 18:00 on the 28th.
        QTest::newRow("before the epoch") << -1.25 << QDate(1899, 12, 29) << QTime(6, 0);
    }
    void conversions()
    {
        QFETCH(double, value);
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QCOMPARE(dateOf(value), date);
        QCOMPARE(timeOf(value), time);
        // Back again to the same millisecond.
        const double back = fromDateTime(date, time);
        QCOMPARE(dateOf(back), date);
        QCOMPARE(timeOf(back), time);
        // The time was rounded to a whole millisecond on the way, so the value can come back
        // changed, but by less than half of one.
        QVERIFY(qAbs(back - value) < 0.5 / 86400000.0);
    }

    void millisecondsRoundHalfAwayFromZero_data()
    {
        // Near the epoch, where a double holds a day's fraction to far below a millisecond.
        QTest::addColumn<double>("value");
        QTest::addColumn<QTime>("time");
        // One millisecond as a fraction of a day.
        constexpr double ms = 1.0 / 86400000.0;
        QTest::newRow("a half") << 0.5 * ms << QTime(0, 0, 0, 1);
        QTest::newRow("under a half") << 0.4999 * ms << QTime(0, 0);
        QTest::newRow("one and a half") << 1.5 * ms << QTime(0, 0, 0, 2);
        // The size of the fraction is rounded, not the signed value, so half a millisecond gives 1
        // ms on this side of the epoch as well.
        QTest::newRow("a half, before the epoch") << -1.0 - 0.5 * ms << QTime(0, 0, 0, 1);
        QTest::newRow("under a half, before the epoch") << -1.0 - 0.4999 * ms << QTime(0, 0);
    }
    void millisecondsRoundHalfAwayFromZero()
    {
        QFETCH(double, value);
        QFETCH(QTime, time);
        QCOMPARE(timeOf(value), time);
    }

    void almostMidnightStaysInItsDay()
    {
        // Less than a thousandth of a millisecond short of midnight. Plain rounding would reach
        // 86400000 ms, which is no time of this day, so the result has to stop at the last
        // millisecond.
        const double value = 36709.0 + 0.99999999999;
        QCOMPARE(dateOf(value), QDate(2000, 7, 2));
        QCOMPARE(timeOf(value), QTime(23, 59, 59, 999));
    }

    void rangeRule_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        const double noonish = 0.5292510995;
        QTest::newRow("inside") << 36709.0 + noonish << 36709.0 + noonish;
        QTest::newRow("before, keeps its time") << 1.0 + noonish << 2.0 + noonish;
        // Only the day is moved to the limit. The time of -5000.25 is 06:00, a fraction of 0.25,
        // and on day 2 that makes 2.25.
        QTest::newRow("far before") << -5000.25 << 2.25;
        // The result may be greater than the upper limit of 54789.0, because the limit names a day
        // and the time is added to it.
        QTest::newRow("after, keeps its time") << 60000.75 << 54789.75;
        // The limits are whole days: anything on the last day is inside.
        QTest::newRow("on the last day") << 54789.999 << 54789.999;
        QTest::newRow("on the first day") << 2.0 << 2.0;
    }
    void rangeRule()
    {
        QFETCH(double, value);
        QFETCH(double, expected);
        // The limits are 1 January 1900 and 1 January 2050.
        const double clamped = calendar::clampToRange(value, 2.0, 54789.0);
        // Compared as date and time, so that a difference in the last bits of the double doesn't
        // matter.
        QCOMPARE(dateOf(clamped), dateOf(expected));
        QCOMPARE(timeOf(clamped), timeOf(expected));
    }

    void typedDateKeepsTheOtherParts_data()
    {
        using calendar::DatePart;
        QTest::addColumn<QDate>("date");
        QTest::addColumn<DatePart>("part");
        QTest::addColumn<int>("number");
        QTest::addColumn<QDate>("typed"); // invalid when refused
        const QDate start(2000, 7, 2);
        QTest::newRow("year") << start << DatePart::Year << 1999 << QDate(1999, 7, 2);
        QTest::newRow("month") << start << DatePart::Month << 12 << QDate(2000, 12, 2);
        // A month shown by name is still given by its number.
        QTest::newRow("month by name") << start << DatePart::MonthName << 1 << QDate(2000, 1, 2);
        QTest::newRow("day") << start << DatePart::Day << 31 << QDate(2000, 7, 31);
        QTest::newRow("the lowest day") << start << DatePart::Year << 1900 << QDate(1900, 7, 2);
        QTest::newRow("the highest day")
            << QDate(2000, 1, 1) << DatePart::Year << 2050 << QDate(2050, 1, 1);
        // Changing the month or year pulls the day back to the last one of the new month: 31 March
        // with month 2 gives 29 February, as 2000 is a leap year.
        QTest::newRow("a shorter month shortens the day")
            << QDate(2000, 3, 31) << DatePart::Month << 2 << QDate(2000, 2, 29);
        QTest::newRow("a year without 29 February")
            << QDate(2000, 2, 29) << DatePart::Year << 1999 << QDate(1999, 2, 28);
        // A typed day is not shortened like that: 31 in June is refused.
        QTest::newRow("no 31 June") << QDate(2000, 6, 2) << DatePart::Day << 31 << QDate();
        QTest::newRow("day 0") << start << DatePart::Day << 0 << QDate();
        QTest::newRow("month 13") << start << DatePart::Month << 13 << QDate();
        QTest::newRow("month 0") << start << DatePart::Month << 0 << QDate();
        QTest::newRow("before the range") << start << DatePart::Year << 1899 << QDate();
        // The year alone would fit, but the whole date is checked: 2 July 2050 is past the last
        // day, while 1 January 2050 above is accepted.
        QTest::newRow("after the range") << start << DatePart::Year << 2050 << QDate();
        QTest::newRow("year 0") << start << DatePart::Year << 0 << QDate();
        QTest::newRow("the weekday") << start << DatePart::Weekday << 3 << QDate();
    }
    void typedDateKeepsTheOtherParts()
    {
        QFETCH(QDate, date);
        QFETCH(calendar::DatePart, part);
        QFETCH(int, number);
        QFETCH(QDate, typed);
        const std::optional<QDate> result
            = calendar::typedDate(date, part, number, QDate(1900, 1, 1), QDate(2050, 1, 1));
        // A refusal comes back as an empty optional, which turns into the invalid date of the
        // refused rows.
        QCOMPARE(result.value_or(QDate()), typed);
    }

    void partsOfDateFormats_data()
    {
        using calendar::DatePart;
        using Parts = QList<calendar::DatePartField>;
        QTest::addColumn<QString>("format");
        QTest::addColumn<Parts>("parts");
        // The number beside each part is the length of its run of letters, which tells "d", a day,
        // from "dddd", a weekday. Commas and spaces give no field.
        QTest::newRow("en_US") << "dddd, MMMM d, yyyy"
                               << Parts{{DatePart::Weekday, 4},
                                        {DatePart::MonthName, 4},
                                        {DatePart::Day, 1},
                                        {DatePart::Year, 4}};
        QTest::newRow("ja_JP") << "yyyy年M月d日dddd"
                               << Parts{{DatePart::Year, 4},
                                        {DatePart::Month, 1},
                                        {DatePart::Day, 1},
                                        {DatePart::Weekday, 4}};
        // The d inside the quotes is text and must not count as a second day.
        QTest::newRow("quoted letters")
            << "d 'de' MMMM 'de' yyyy"
            << Parts{{DatePart::Day, 1}, {DatePart::MonthName, 4}, {DatePart::Year, 4}};
        // Two quotes in a row hide none of the letters around them, so MM is still a month.
        QTest::newRow("a quote mark")
            << "dd''MM''yy" << Parts{{DatePart::Day, 2}, {DatePart::Month, 2}, {DatePart::Year, 2}};
        QTest::newRow("short names") << "ddd d MMM yyyy"
                                     << Parts{{DatePart::Weekday, 3},
                                              {DatePart::Day, 1},
                                              {DatePart::MonthName, 3},
                                              {DatePart::Year, 4}};
        QTest::newRow("a lone y is text") << "y d" << Parts{{DatePart::Day, 1}};
        // A run is cut after four letters and the rest starts a new field, so five give a weekday
        // and then a day.
        QTest::newRow("five d") << "ddddd" << Parts{{DatePart::Weekday, 4}, {DatePart::Day, 1}};
        // Time letters are not dropped like text: they keep their place in the list as Other.
        QTest::newRow("a time") << "d HH:mm"
                                << Parts{{DatePart::Day, 1},
                                         {DatePart::Other, 2},
                                         {DatePart::Other, 2}};
    }
    void partsOfDateFormats()
    {
        using Parts = QList<calendar::DatePartField>;
        QFETCH(QString, format);
        QFETCH(Parts, parts);
        QCOMPARE(calendar::datePartsOf(format), parts);
    }
};

QTEST_GUILESS_MAIN(TestDateTimeValue)
#include "tst_datetimevalue.moc"
