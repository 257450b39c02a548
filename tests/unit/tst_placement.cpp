// SPDX-License-Identifier: MIT
#include "platform/Placement.h"

#include <QTest>

using namespace platform::placement;

// Checks the arithmetic that places windows: a design position moved to the primary monitor, the
// choice of the monitor that shows most of a rectangle, and the position of a drop-down beside its
// control. The cases are plain rectangles passed to free functions, so they need no real screen
// and share no state. Sizes count whole pixels: a rectangle at x 429, 198 wide, covers columns 429
// to 626, and the next one starts at 627.
class TestPlacement : public QObject
{
    Q_OBJECT

private slots:
    void designPositionIsFromThePrimaryMonitor_data()
    {
        QTest::addColumn<QPoint>("primaryTopLeft");
        QTest::addColumn<QPoint>("onScreen");
        QTest::newRow("one monitor") << QPoint(0, 0) << QPoint(425, 250);
        QTest::newRow("primary on the right") << QPoint(1280, 0) << QPoint(1705, 250);
        QTest::newRow("primary lower, bottom-aligned") << QPoint(0, 400) << QPoint(425, 650);
        QTest::newRow("primary right and lower") << QPoint(1920, 360) << QPoint(2345, 610);
    }
    void designPositionIsFromThePrimaryMonitor()
    {
        QFETCH(QPoint, primaryTopLeft);
        QFETCH(QPoint, onScreen);
        QCOMPARE(fromPrimaryMonitor(QPoint(425, 250), primaryTopLeft), onScreen);
    }

    void monitorShowingMostOfAnArea_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QList<QRect>>("monitors");
        QTest::addColumn<int>("chosen");
        // The monitors meet between columns 499 and 500. At x 429 the area has 71 columns on the
        // left and 127 on the right; at 350 it has 150 and 48; at 401 it has 99 on each, and the
        // tie goes to the lower index.
        const QList<QRect> sideBySide{{0, 0, 500, 700}, {500, 0, 1600, 1200}};
        QTest::newRow("wholly on the second") << QRect(600, 10, 198, 21) << sideBySide << 1;
        QTest::newRow("across, mostly on the right") << QRect(429, 276, 198, 21) << sideBySide << 1;
        QTest::newRow("across, mostly on the left") << QRect(350, 276, 198, 21) << sideBySide << 0;
        QTest::newRow("across, half each: the first")
            << QRect(401, 276, 198, 21) << sideBySide << 0;
        // A lower monitor bottom-aligned beside a taller one: the gap above the lower one shows
        // nothing.
        const QList<QRect> lower{{0, 400, 1280, 800}, {1280, 0, 1920, 1200}};
        // The left monitor shows 80 columns by the 11 rows from 400 down, 880 pixels; the right
        // one shows 118 by 21, 2478 pixels.
        QTest::newRow("partly over the gap") << QRect(1200, 390, 198, 21) << lower << 1;
        // Nothing overlaps, so distance decides: the first monitor starts 104 rows below the
        // area's last row, the second 654 columns to its right.
        QTest::newRow("wholly in the gap: the nearest") << QRect(429, 276, 198, 21) << lower << 0;
        QTest::newRow("off to the right: the nearest") << QRect(3300, 100, 198, 21) << lower << 1;
        QTest::newRow("no monitors") << QRect(429, 276, 198, 21) << QList<QRect>() << -1;
    }
    void monitorShowingMostOfAnArea()
    {
        QFETCH(QRect, area);
        QFETCH(QList<QRect>, monitors);
        QFETCH(int, chosen);
        // Both rectangles of a Monitor are given the same value, so these rows do not tell which
        // of the two is used.
        QList<Monitor> known;
        for (const QRect &monitor : monitors)
            known.append({monitor, monitor});
        QCOMPARE(monitorShowingMost(area, known), chosen);
    }

    void dropDownBelowTheControl_data()
    {
        QTest::addColumn<QRect>("control");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<QPoint>("topLeft");
        const QRect field(429, 276, 198, 21); // bottom row 296
        const QRect wide(0, 0, 1600, 1200);
        QTest::newRow("room below") << field << wide << Qt::LeftToRight << QPoint(429, 297);
        // 627 is the column after the field's last, 429 + 198. QRect::right() would give 626 and
        // put the list one column too far left.
        QTest::newRow("right to left: right edges lined up")
            << field << wide << Qt::RightToLeft << QPoint(627 - 203, 297);
        // Started at 429 the list would end at 632, past the area's 560.
        QTest::newRow("moved left to end at the right edge")
            << field << QRect(0, 0, 560, 700) << Qt::LeftToRight << QPoint(560 - 203, 297);
        QTest::newRow("moved right to start at the left edge")
            << field << QRect(500, 0, 1600, 1200) << Qt::LeftToRight << QPoint(500, 297);
        // Lining up the right edges gives 424, left of the area, so its left edge wins here too.
        QTest::newRow("right to left, moved right to start at the left edge")
            << field << QRect(500, 0, 1600, 1200) << Qt::RightToLeft << QPoint(500, 297);
        QTest::newRow("on a monitor away from the origin")
            << QRect(1705, 676, 198, 21) << QRect(1280, 400, 1920, 1200) << Qt::LeftToRight
            << QPoint(1705, 697);
        // The list takes 142 rows from 297 and the area ends at 439, so it just fits; with one row
        // less, in the next case, it goes above, to rows 134 to 275.
        QTest::newRow("just room below: ends at the bottom edge")
            << field << QRect(0, 0, 1600, 297 + 142) << Qt::LeftToRight << QPoint(429, 297);
        QTest::newRow("no room below: above, ending on the row above the field")
            << field << QRect(0, 0, 1600, 297 + 141) << Qt::LeftToRight << QPoint(429, 276 - 142);
        // Below would end at 439, past the area's 400, and above would start at 134, before its
        // 200.
        QTest::newRow("room nowhere: the area's top")
            << field << QRect(0, 200, 1600, 200) << Qt::LeftToRight << QPoint(429, 200);
        QTest::newRow("control above the area: the area's top")
            << QRect(429, 276, 198, 21) << QRect(0, 400, 1280, 800) << Qt::LeftToRight
            << QPoint(429, 400);
    }
    void dropDownBelowTheControl()
    {
        QFETCH(QRect, control);
        QFETCH(QRect, area);
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(QPoint, topLeft);
        // Every row uses this one list size, 203 by 142, which the expected positions are worked
        // out from.
        QCOMPARE(dropDownPosition(control, QSize(203, 142), area, direction), topLeft);
    }

    void dropDownWithNoAreaKnown_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<QPoint>("topLeft");
        QTest::newRow("left to right") << Qt::LeftToRight << QPoint(3, 27);
        // 3 + 198 - 203 is -2, and it stays negative: with no area given there is no edge to hold
        // the list to.
        QTest::newRow("right to left: right edges lined up") << Qt::RightToLeft << QPoint(-2, 27);
    }
    void dropDownWithNoAreaKnown()
    {
        // Where only the compositor knows the screen: just below, nothing moved to fit.
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(QPoint, topLeft);
        QCOMPARE(dropDownPosition(QRect(3, 6, 198, 21), QSize(203, 142), direction), topLeft);
    }
};

QTEST_GUILESS_MAIN(TestPlacement)
#include "tst_placement.moc"
