// SPDX-License-Identifier: MIT
#include "calendar/CalendarPage.h"

#include <QRegularExpression>
#include <QTest>

using namespace calendar::calendarpage;

class TestCalendarPage : public QObject
{
    Q_OBJECT

private slots:
    // The pages as the calendar lays them out with Sunday first.
    void dateOfCell_data()
    {
        QTest::addColumn<QDate>("page"); // its year and month
        QTest::addColumn<int>("weekRow");
        QTest::addColumn<int>("day");
        QTest::addColumn<QDate>("date");
        QTest::newRow("end of the month before")
            << QDate(2000, 7, 1) << 0 << 25 << QDate(2000, 6, 25);
        QTest::newRow("first of the month") << QDate(2000, 7, 1) << 0 << 1 << QDate(2000, 7, 1);
        QTest::newRow("second row") << QDate(2000, 7, 1) << 1 << 2 << QDate(2000, 7, 2);
        QTest::newRow("fifth row, own month") << QDate(2000, 7, 1) << 4 << 29 << QDate(2000, 7, 29);
        QTest::newRow("last row, own month") << QDate(2000, 7, 1) << 5 << 31 << QDate(2000, 7, 31);
        QTest::newRow("last row, month after") << QDate(2000, 7, 1) << 5 << 5 << QDate(2000, 8, 5);
        QTest::newRow("fifth row, month after") << QDate(2015, 2, 1) << 4 << 1 << QDate(2015, 3, 1);
        QTest::newRow("a whole week before") << QDate(2015, 2, 1) << 0 << 31 << QDate(2015, 1, 31);
        QTest::newRow("into the next year") << QDate(1999, 12, 1) << 5 << 8 << QDate(2000, 1, 8);
        QTest::newRow("from the year before")
            << QDate(2000, 1, 1) << 0 << 26 << QDate(1999, 12, 26);
        QTest::newRow("no such day") << QDate(2015, 2, 1) << 2 << 31 << QDate();
        QTest::newRow("no day at all") << QDate(2015, 2, 1) << 2 << 0 << QDate();
    }
    void dateOfCell()
    {
        QFETCH(QDate, page);
        QFETCH(int, weekRow);
        QFETCH(int, day);
        QFETCH(QDate, date);
        QCOMPARE(calendar::calendarpage::dateOfCell(page.year(), page.month(), weekRow, day), date);
    }

    // A day is said with its weekday, its number, its month in the form a date uses and its year,
    // in the order and the spacing of the toolkit's data for the locale, which change between
    // releases (Qt 6.8 puts a narrow no-break space before the Russian "г.", a space only to the
    // Unicode rules of the pattern).
    void said_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("dayParts"); // 2 July 2000
        QTest::addColumn<QString>("month");
        QTest::newRow("American English")
            << "en_US" << QStringList{"Sunday", "July", "2", "2000"} << "July 2000";
        QTest::newRow("British English")
            << "en_GB" << QStringList{"Sunday", "July", "2", "2000"} << "July 2000";
        QTest::newRow("German") << "de_DE" << QStringList{"Sonntag", "Juli", "2", "2000"}
                                << "Juli 2000";
        // The month on its own, not as a date says it ("2 июля").
        QTest::newRow("Russian") << "ru_RU" << QStringList{"воскресенье", "июля", "2", "2000"}
                                 << "июль 2000";
    }
    void said()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, dayParts);
        QFETCH(QString, month);
        const QLocale named(locale);
        const QStringList words
            = dayName(named, QDate(2000, 7, 2))
                  .split(QRegularExpression(QStringLiteral("[\\s,.]+"),
                                            QRegularExpression::UseUnicodePropertiesOption),
                         Qt::SkipEmptyParts);
        for (const QString &part : dayParts)
            QVERIFY2(words.contains(part), qPrintable(words.join(QLatin1Char('|'))));
        QCOMPARE(monthTitle(named, 2000, 7), month);
    }
};

QTEST_APPLESS_MAIN(TestCalendarPage)
#include "tst_calendarpage.moc"
