// SPDX-License-Identifier: MIT
#include "platform/MulDiv.h"
#include "platform/Scaling.h"

#include <QTest>

using namespace platform;

// Checks the integer arithmetic that carries a layout drawn for a character height of 13 at 96
// pixels per inch over to other sizes. Lengths are scaled by t / 13, where t is the actual
// character height, and font heights by the density p / 96. The rounding of mulDiv is pinned down
// first, since the expected values of the later rows rest on it. The last test combines these
// functions in a search for the largest density at which the window still fits the screen.
class TestScaling : public QObject
{
    Q_OBJECT

private slots:
    void mulDivRounds_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("c");
        QTest::addColumn<int>("expected");
        QTest::newRow("exact") << 13 << 16 << 13 << 16;
        QTest::newRow("down") << 3 << 16 << 13 << 4; // 3.69
        QTest::newRow("half up") << 1 << 1 << 2 << 1; // 0.5
        QTest::newRow("half away from zero") << -1 << 1 << 2 << -1;
        QTest::newRow("negative") << -11 << 120 << 96 << -14; // -13.75
        QTest::newRow("negative divisor") << 11 << 120 << -96 << -14;
        // The product 6000000000 does not fit a 32-bit int although the quotient does, so the
        // multiplication has to be done in a wider type.
        QTest::newRow("no overflow") << 2000000000 << 3 << 4 << 1500000000;
        // Division by zero is answered with -1. That is also a proper result, as two rows show
        // where -1 * 1 / 2 gives it, so a caller cannot tell the two apart by the value.
        QTest::newRow("zero divisor") << 5 << 5 << 0 << -1;
    }
    void mulDivRounds()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, c);
        QFETCH(int, expected);
        QCOMPARE(mulDiv(a, b, c), expected);
    }

    void childRects_data()
    {
        QTest::addColumn<QRect>("design");
        QTest::addColumn<int>("t");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("date field, T 13") << QRect(3, 6, 198, 21) << 13 << QRect(3, 6, 198, 21);
        // Left is 3 * 16 / 13 = 3.69, so 4, and right is 201 * 16 / 13 = 247.38, so 247, which
        // leaves a width of 243. Scaling 198 by itself would give 244.
        QTest::newRow("date field, T 16") << QRect(3, 6, 198, 21) << 16 << QRect(4, 7, 243, 26);
        QTest::newRow("picture, T 16") << QRect(7, 27, 189, 152) << 16 << QRect(9, 33, 232, 187);
        // Right and bottom edges are scaled, not the width: 7 + 189 = 196 -> 241, 241 - 9 = 232.
        QTest::newRow("picture, T 15") << QRect(7, 27, 189, 152) << 15 << QRect(8, 31, 218, 176);
    }
    void childRects()
    {
        QFETCH(QRect, design);
        QFETCH(int, t);
        QFETCH(QRect, expected);
        // The picture at T 15 shows the edge rule for heights: bottom 179 * 15 / 13 = 206.54
        // becomes 207, less the top at 31 is 176, while 152 scaled alone gives 175.
        QCOMPARE(scaling::childRect(design, t), expected);
    }

    void clientSize()
    {
        QCOMPARE(scaling::clientSize(QSize(204, 188), 13), QSize(204, 188));
        QCOMPARE(scaling::clientSize(QSize(204, 188), 16), QSize(251, 231));
    }

    void fonts_data()
    {
        QTest::addColumn<int>("p");
        QTest::addColumn<int>("t");
        QTest::addColumn<int>("windowFont");
        QTest::addColumn<int>("childFont");
        QTest::newRow("96 dpi") << 96 << 13 << -11 << -11;
        // -11 is 7 points at 120 pixels per inch; scaled by 16/13 it is 9 points, -15, not -14.
        QTest::newRow("120 dpi") << 120 << 16 << -14 << -15;
        // The window font is -11 * 144 / 96 = -16.5, rounded away from zero. The child font passes
        // through whole points: 11 * 72 / 144 = 5.5 becomes 6, 6 * 19 / 13 = 8.77 becomes 9, and 9
        // points are 18 pixels at this density.
        QTest::newRow("144 dpi") << 144 << 19 << -17 << -18;
    }
    void fonts()
    {
        QFETCH(int, p);
        QFETCH(int, t);
        QFETCH(int, windowFont);
        QFETCH(int, childFont);
        QCOMPARE(scaling::windowFontHeight(-11, p), windowFont);
        QCOMPARE(scaling::childFontHeight(-11, t, p), childFont);
    }

    void densityCappedToFitTheScreen_data()
    {
        QTest::addColumn<int>("p");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("expected");
        // T = 13 * P / 96, as with a font whose height follows the density exactly.
        QTest::newRow("96 as it is") << 96 << QSize(1280, 1024) << 96;
        QTest::newRow("below 96 as it is") << 72 << QSize(1280, 1024) << 72;
        QTest::newRow("120 fits") << 120 << QSize(1280, 1024) << 120;
        QTest::newRow("480 fits") << 480 << QSize(1280, 1024) << 480;
        // 188 * T / 13 <= 1024 holds up to T = 70, which P = 520 gives and P = 521 does not.
        QTest::newRow("10000 capped") << 10000 << QSize(1280, 1024) << 520;
        QTest::newRow("100000 capped") << 100000 << QSize(1280, 1024) << 520;
        // P = 203 gives T = 27 and a height of 390. P = 204 gives T = 28 and 405, which is over
        // 400.
        QTest::newRow("capped by the height") << 10000 << QSize(4000, 400) << 203;
        // The window of 204 by 188 is larger than this screen even at 96, so the lower bound wins
        // over the fit.
        QTest::newRow("never below 96 on a small screen") << 200 << QSize(160, 120) << 96;
        // A font engine that gives up at sizes far beyond any screen reports no height there.
        QTest::newRow("200000, where the font engine gives up")
            << 200000 << QSize(1280, 1024) << 520;
        QTest::newRow("600000, where the font engine gives up")
            << 600000 << QSize(1280, 1024) << 520;
    }
    void densityCappedToFitTheScreen()
    {
        QFETCH(int, p);
        QFETCH(QSize, screen);
        QFETCH(int, expected);
        // Beyond a character height of 16000 the engine gives up and measures nothing.
        const auto textHeightAt = [](int density) {
            // Zero stands for "not measured". Taken as a real height it would shrink the window to
            // nothing, which fits any screen, so the search must not accept it. At 100000 the font
            // height is 11458 and still measured; at 200000 it is 22917 and is not.
            return -scaling::windowFontHeight(-11, density) > 16000 ? 0 : mulDiv(13, density, 96);
        };
        const int capped = scaling::cappedDensity(p, -11, QSize(204, 188), screen, textHeightAt);
        QCOMPARE(capped, expected);
        // At 96 or below the result may be larger than the screen, so the fit is checked only
        // above that.
        if (capped > 96) {
            const QSize fitted = scaling::clientSize(QSize(204, 188), textHeightAt(capped));
            QVERIFY(fitted.width() <= screen.width() && fitted.height() <= screen.height());
            // When the density was lowered, one step more must overflow the screen. This proves
            // that the cap is the largest fit and not merely one that fits.
            if (capped < p) {
                const QSize over = scaling::clientSize(QSize(204, 188), textHeightAt(capped + 1));
                QVERIFY(over.width() > screen.width() || over.height() > screen.height());
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestScaling)
#include "tst_scaling.moc"
