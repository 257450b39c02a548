// SPDX-License-Identifier: MIT
// The calendar's colours: contrast as the accessibility guidelines measure it, and texts that stay
// readable on their grounds under any desktop colour scheme.
#include "calendar/CalendarColors.h"

#include <QTest>

using calendar::CalendarColors;

// Checks the contrast formula against known ratios, then the colours that readableColors() chooses
// when a scheme's own cannot be read. Each data row gives a scheme's text, neighbouring-day and
// title colours with the exact replacements expected. The test then measures the results again
// with contrastRatio(), so the second half relies on the first, and makes sure that the
// backgrounds are left alone.
class TestCalendarColors : public QObject
{
    Q_OBJECT

private slots:
    void contrast_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        // The ratio is (lighter + 0.05) / (darker + 0.05) in relative luminance, so black on white
        // gives 1.05 / 0.05 = 21, the largest possible. Equal colours give 1, the smallest.
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("either way") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
        QTest::newRow("the same") << QColor(0x3d, 0x3d, 0x3d) << QColor(0x3d, 0x3d, 0x3d) << 1.0;
        QTest::newRow("the lightest readable grey")
            << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
        QTest::newRow("a grey too light") << QColor(0x80, 0x80, 0x80) << QColor(Qt::white) << 3.95;
        // Red's luminance is 0.2126, so the ratio is 1.05 / 0.2626, just under 4.0.
        QTest::newRow("pure red") << QColor(Qt::red) << QColor(Qt::white) << 4.0;
        QTest::newRow("navy") << QColor(0, 0, 128) << QColor(Qt::white) << 16.0;
    }
    void contrast()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        // The expected ratios are rounded, hence the tolerance: navy comes to about 16.0097, which
        // still passes against 16.0.
        QVERIFY2(qAbs(calendar::contrastRatio(a, b) - ratio) < 0.01,
                 qPrintable(QString::number(calendar::contrastRatio(a, b))));
    }

    void readableTexts_data()
    {
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("trailing");
        QTest::addColumn<QColor>("titleBackground");
        QTest::addColumn<QColor>("readableText");
        QTest::addColumn<QColor>("readableTrailing");
        QTest::addColumn<QColor>("readableTitleText");
        const QColor black(Qt::black);
        const QColor white(Qt::white);
        // The replacement expected for neighbouring days that cannot be read. It has about 5.1:1
        // on white, and stays paler than the black that replaces ordinary text.
        const QColor grey(0x6e, 0x6e, 0x6e);
        const QColor blue(0x12, 0x60, 0x8a);
        const auto row = [&](const char *name, QColor text, QColor trailing, QColor title,
                             QColor readableText, QColor readableTrailing, QColor titleText) {
            QTest::newRow(name) << text << trailing << title << readableText << readableTrailing
                                << titleText;
        };
        row("readable colours stay", black, QColor(0x50, 0x50, 0x50), blue, black,
            QColor(0x50, 0x50, 0x50), white);
        // 0x76 has 4.54:1 on white and is kept, while 0x77 in the row after next has about 4.48:1
        // and is replaced. The two rows pin the limit of 4.5 from both sides.
        row("dark text that just reads stays", QColor(0x76, 0x76, 0x76), QColor(0x70, 0x70, 0x70),
            blue, QColor(0x76, 0x76, 0x76), QColor(0x70, 0x70, 0x70), white);
        row("a dark scheme", white, QColor(0x80, 0x80, 0x80), blue, black, grey, white);
        row("a grey just too light", QColor(0x77, 0x77, 0x77), QColor(0x77, 0x77, 0x77), blue,
            black, grey, white);
        row("a light colour", QColor(255, 200, 0), black, blue, black, black, white);
        // qt6ct's airy: the disabled window text is white.
        row("white neighbouring days", black, white, QColor(0x09, 0x86, 0xd3), black, grey, white);
        row("pale neighbouring days", black, QColor(0xbe, 0xbe, 0xbe), blue, black, grey, white);
        // The toolkit's own blue of a selection, under white at 3.7:1.
        row("a bold title on a mid blue", black, grey, QColor(0x30, 0x8c, 0xc6), black, grey,
            white);
        // White has about 1.3:1 on this yellow, below the 3:1 a title needs, so black takes over
        // with about 16:1.
        row("a light title", black, grey, QColor(0xff, 0xe0, 0x80), black, grey, black);
        row("a white title", black, grey, white, black, grey, black);
    }
    void readableTexts()
    {
        QFETCH(QColor, text);
        QFETCH(QColor, trailing);
        QFETCH(QColor, titleBackground);
        QFETCH(QColor, readableText);
        QFETCH(QColor, readableTrailing);
        QFETCH(QColor, readableTitleText);
        // The title text starts out white in each row, so a row that expects black there shows
        // that it was replaced.
        const CalendarColors colors{QColor(0x3d, 0x3d, 0x3d), text,
                                    titleBackground,          QColor(Qt::white),
                                    QColor(Qt::white),        trailing};
        const CalendarColors readable = calendar::readableColors(colors);
        QCOMPARE(readable.text, readableText);
        QCOMPARE(readable.trailingText, readableTrailing);
        QCOMPARE(readable.titleText, readableTitleText);
        // Every text reads on its ground.
        QVERIFY(calendar::contrastRatio(readable.text, readable.monthBackground) >= 4.5);
        QVERIFY(calendar::contrastRatio(readable.trailingText, readable.monthBackground) >= 4.5);
        // Titles are held to 3:1, the guidelines' limit for large or bold text. At 4.5:1, white on
        // the mid blue row's 3.7:1 would fail.
        QVERIFY(calendar::contrastRatio(readable.titleText, readable.titleBackground) >= 3.0);
        // The grounds stay.
        QCOMPARE(readable.background, colors.background);
        QCOMPARE(readable.titleBackground, colors.titleBackground);
        QCOMPARE(readable.monthBackground, colors.monthBackground);
    }
};

QTEST_GUILESS_MAIN(TestCalendarColors)
#include "tst_calendarcolors.moc"
