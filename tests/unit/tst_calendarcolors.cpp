// SPDX-License-Identifier: MIT
// The calendar's colours: contrast as the accessibility guidelines measure it, and day numbers that
// stay readable under any desktop colour scheme.
#include "calendar/CalendarColors.h"

#include <QTest>

using calendar::CalendarColors;

class TestCalendarColors : public QObject
{
    Q_OBJECT

private slots:
    void contrast_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("either way") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
        QTest::newRow("the same") << QColor(0x3d, 0x3d, 0x3d) << QColor(0x3d, 0x3d, 0x3d) << 1.0;
        QTest::newRow("the lightest readable grey")
            << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
        QTest::newRow("a grey too light") << QColor(0x80, 0x80, 0x80) << QColor(Qt::white) << 3.95;
        QTest::newRow("pure red") << QColor(Qt::red) << QColor(Qt::white) << 4.0;
        QTest::newRow("navy") << QColor(0, 0, 128) << QColor(Qt::white) << 16.0;
    }
    void contrast()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        QVERIFY2(qAbs(calendar::contrastRatio(a, b) - ratio) < 0.01,
                 qPrintable(QString::number(calendar::contrastRatio(a, b))));
    }

    void readableDays_data()
    {
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("trailing");
        QTest::addColumn<QColor>("readableText");
        QTest::addColumn<QColor>("readableTrailing");
        const QColor grey(0x6e, 0x6e, 0x6e);
        QTest::newRow("a light scheme stays") << QColor(Qt::black) << QColor(0xbe, 0xbe, 0xbe)
                                              << QColor(Qt::black) << QColor(0xbe, 0xbe, 0xbe);
        QTest::newRow("dark text that just reads stays")
            << QColor(0x76, 0x76, 0x76) << QColor(0xa0, 0xa0, 0xa0) << QColor(0x76, 0x76, 0x76)
            << QColor(0xa0, 0xa0, 0xa0);
        QTest::newRow("a dark scheme")
            << QColor(Qt::white) << QColor(0x80, 0x80, 0x80) << QColor(Qt::black) << grey;
        QTest::newRow("a grey just too light")
            << QColor(0x77, 0x77, 0x77) << QColor(0x50, 0x50, 0x50) << QColor(Qt::black) << grey;
        QTest::newRow("a light colour")
            << QColor(255, 200, 0) << QColor(Qt::black) << QColor(Qt::black) << grey;
    }
    void readableDays()
    {
        QFETCH(QColor, text);
        QFETCH(QColor, trailing);
        QFETCH(QColor, readableText);
        QFETCH(QColor, readableTrailing);
        const CalendarColors colors{QColor(0x3d, 0x3d, 0x3d), text,
                                    QColor(0x12, 0x60, 0x8a), QColor(Qt::white),
                                    QColor(Qt::white),        trailing};
        const CalendarColors readable = calendar::readableColors(colors);
        QCOMPARE(readable.text, readableText);
        QCOMPARE(readable.trailingText, readableTrailing);
        QVERIFY(calendar::contrastRatio(readable.trailingText, Qt::white) >= 4.5
                || readable.trailingText == trailing);
        // Only the days' colours change.
        QCOMPARE(readable.background, colors.background);
        QCOMPARE(readable.titleBackground, colors.titleBackground);
        QCOMPARE(readable.titleText, colors.titleText);
        QCOMPARE(readable.monthBackground, colors.monthBackground);
    }
};

QTEST_GUILESS_MAIN(TestCalendarColors)
#include "tst_calendarcolors.moc"
