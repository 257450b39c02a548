// SPDX-License-Identifier: MIT
// The window font where the design's own is missing, and narrowing a font to fit a text.
#include "platform/Fonts.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QTest>

class TestFonts : public QObject
{
    Q_OBJECT

private slots:
    // The scaling rule measures the line height; the stand-in face must give the design's.
    void windowFontHasTheDesignLineHeights_data()
    {
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<int>("lineHeight");
        QTest::newRow("8 points at 96 dpi") << 11 << 13;
        QTest::newRow("at 120 dpi") << 14 << 16;
        QTest::newRow("at 144 dpi") << 17 << 20;
    }
    void windowFontHasTheDesignLineHeights()
    {
        QFETCH(int, pixelSize);
        QFETCH(int, lineHeight);
        const QFont font = platform::fontOfHeight(platform::windowFontFamily(), -pixelSize);
        QCOMPARE(QFontMetrics(font).height(), lineHeight);
    }

    void narrowedToFit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<int>("width");
        const QString american = QStringLiteral("Wednesday, September 27, 2000");
        const QString finnish = QStringLiteral("sunnuntaina 2. heinäkuuta 2000");
        QTest::newRow("fits") << american << 11 << 300;
        QTest::newRow("a little too wide") << american << 15 << 211;
        QTest::newRow("much too wide") << finnish << 18 << 150;
        QTest::newRow("Finnish at 144 dpi") << finnish << 18 << 267;
        QTest::newRow("empty") << QString() << 11 << 10;
    }
    void narrowedToFit()
    {
        QFETCH(QString, text);
        QFETCH(int, pixelSize);
        QFETCH(int, width);
        const QFont font = platform::fontOfHeight(platform::windowFontFamily(), -pixelSize);
        const qreal natural = QFontMetricsF(font).horizontalAdvance(text);
        const QFont narrowed = platform::narrowedToFit(font, text, width);
        const qreal advance = QFontMetricsF(narrowed).horizontalAdvance(text);
        if (natural <= width) {
            QCOMPARE(narrowed, font);
            return;
        }
        QVERIFY2(advance <= width, qPrintable(QString::number(advance)));
        // Just enough: no narrower than it must be, give or take the rounding of glyph places.
        QVERIFY2(advance >= width * 0.97, qPrintable(QString::number(advance)));
        // The same face at the same height.
        QCOMPARE(QFontInfo(narrowed).family(), QFontInfo(font).family());
        QCOMPARE(narrowed.pixelSize(), font.pixelSize());
        QCOMPARE(QFontMetrics(narrowed).height(), QFontMetrics(font).height());
    }
};

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
