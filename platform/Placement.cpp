// SPDX-License-Identifier: MIT
#include "Placement.h"

#include "platform/x11/Window.h"

#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <limits>

namespace platform::placement {

namespace {

// The pixels by which two rectangles miss each other, across and down; 0 where they meet.
qint64 gapBetween(const QRect &a, const QRect &b)
{
    // Left plus width is the edge past the last pixel, so monitors that merely touch the area have
    // gap 0.
    const qint64 across
        = std::max({0, b.left() - (a.left() + a.width()), a.left() - (b.left() + b.width())});
    const qint64 down
        = std::max({0, b.top() - (a.top() + a.height()), a.top() - (b.top() + b.height())});
    // Squared distance orders gaps as the distance would, without a root: 30 across and 40 down
    // give 2500.
    return across * across + down * down;
}

qint64 areaOf(const QRect &rect)
{
    // Rectangles that don't overlap intersect in an empty one, which counts as 0; widening before
    // the product keeps it from overflowing int.
    return rect.isEmpty() ? 0 : qint64(rect.width()) * rect.height();
}

} // namespace

QPoint fromPrimaryMonitor(const QPoint &designPosition, const QPoint &primaryTopLeft)
{
    return primaryTopLeft + designPosition;
}

int monitorShowingMost(const QRect &area, const QList<Monitor> &monitors)
{
    int best = -1;
    qint64 bestShown = 0;
    for (int i = 0; i < monitors.size(); ++i) {
        const qint64 shown = areaOf(area.intersected(monitors.at(i).geometry));
        // Strictly greater, so the first monitor keeps a tie and one showing nothing is not chosen
        // here.
        if (shown > bestShown) {
            best = i;
            bestShown = shown;
        }
    }
    if (best >= 0)
        return best;
    // Reached when no monitor shows any of the area, or the area is empty; an empty list leaves
    // best at -1.
    qint64 bestGap = std::numeric_limits<qint64>::max();
    for (int i = 0; i < monitors.size(); ++i) {
        const qint64 gap = gapBetween(area, monitors.at(i).geometry);
        if (gap < bestGap) {
            best = i;
            bestGap = gap;
        }
    }
    return best;
}

QRect onDesktop(const QWidget &control)
{
    const QWidget *window = control.window();
    const QPoint inWindow = control.mapTo(window, QPoint(0, 0));
    // Where the server gives no position, the toolkit's own mapping below has to do.
    if (const auto origin = x11::rootPosition(window->windowHandle()))
        return QRect(*origin + inWindow, control.size());
    return QRect(control.mapToGlobal(QPoint(0, 0)), control.size());
}

QPoint dropDownPosition(const QRect &control, const QSize &dropDown, Qt::LayoutDirection direction)
{
    const int x = direction == Qt::RightToLeft ? control.left() + control.width() - dropDown.width()
                                               : control.left();
    return QPoint(x, control.top() + control.height());
}

QPoint dropDownPosition(const QRect &control, const QSize &dropDown, const QRect &area,
                        Qt::LayoutDirection direction)
{
    // Edges past the last pixel, so that a drop-down moved to fit ends exactly at the area's edge.
    const int controlRight = control.left() + control.width();
    const int controlBottom = control.top() + control.height();
    const int areaRight = area.left() + area.width();
    const int areaBottom = area.top() + area.height();

    int x = direction == Qt::RightToLeft ? controlRight - dropDown.width() : control.left();
    // The area's left edge is applied last, so a drop-down wider than the area starts there and
    // overhangs on the right.
    x = std::max(area.left(), std::min(x, areaRight - dropDown.width()));

    int y = controlBottom;
    // With the area's bottom at 1080, a control at 1000, 20 high, and a drop-down of 200: 1220 is
    // too low, so y becomes 800.
    if (y + dropDown.height() > areaBottom)
        y = control.top() - dropDown.height();
    // With room on neither side the drop-down may cover the control: in an area from 0 to 300, y =
    // -60 becomes 0.
    y = std::max(area.top(), std::min(y, areaBottom - dropDown.height()));
    return QPoint(x, y);
}

} // namespace platform::placement
