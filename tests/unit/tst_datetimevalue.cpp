// SPDX-License-Identifier: MIT
#include "calendar/DateRange.h"
#include "platform/DateTimeValue.h"

#include <QTest>

using namespace platform::datetimevalue;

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
        QTest::newRow("starting value")
            << 36709.5292510995 << QDate(2000, 7, 2) << QTime(12, 42, 7, 295);
        QTest::newRow("noon") << 36709.5 << QDate(2000, 7, 2) << QTime(12, 0);
        QTest::newRow("2050-01-01") << 54789.0 << QDate(2050, 1, 1) << QTime(0, 0);
        QTest::newRow("last millisecond")
            << 54789.0 + 86399999.0 / 86400000.0 << QDate(2050, 1, 1) << QTime(23, 59, 59, 999);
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
        QVERIFY(qAbs(back - value) < 0.5 / 86400000.0);
    }

    void almostMidnightStaysInItsDay()
    {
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
        QTest::newRow("far before") << -5000.25 << 2.25;
        QTest::newRow("after, keeps its time") << 60000.75 << 54789.75;
        // The limits are whole days: anything on the last day is inside.
        QTest::newRow("on the last day") << 54789.999 << 54789.999;
        QTest::newRow("on the first day") << 2.0 << 2.0;
    }
    void rangeRule()
    {
        QFETCH(double, value);
        QFETCH(double, expected);
        const double clamped = calendar::clampToRange(value, 2.0, 54789.0);
        QCOMPARE(dateOf(clamped), dateOf(expected));
        QCOMPARE(timeOf(clamped), timeOf(expected));
    }
};

QTEST_GUILESS_MAIN(TestDateTimeValue)
#include "tst_datetimevalue.moc"
