// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>

class QWidget;

namespace platform {

// Where windows go on a desktop of several monitors, all in screen pixels of the whole desktop.
namespace placement {

struct Monitor
{
    QRect geometry;
    // Without the panels' strips: where a drop-down may go.
    QRect available;
};

// A screen pixel of the window's design is measured from the primary monitor's top-left corner.
QPoint fromPrimaryMonitor(const QPoint &designPosition, const QPoint &primaryTopLeft);

// The monitor that shows most of the area, else the one nearest to it; -1 when there is none.
// The first one wins a tie.
int monitorShowingMost(const QRect &area, const QList<Monitor> &monitors);

// The control's rectangle on the desktop. On X11 the window's place is asked of the server, since
// a window manager may move the frame without telling the client, and the toolkit's own
// mapToGlobal then answers with the place the window had before.
QRect onDesktop(const QWidget &control);

// The top-left corner of a drop-down opened from a control: just below it, with its leading edge
// lined up with the control's (the right edge from right to left), moved sideways to fit the
// area; above the control where there is no room below. Too tall to fit either way, it keeps the
// area's top.
QPoint dropDownPosition(const QRect &control, const QSize &dropDown, const QRect &area,
                        Qt::LayoutDirection direction);

// The same, where no area is known (on Wayland the compositor alone knows where the window is,
// and moves the drop-down to fit): just below the control, its leading edge lined up.
QPoint dropDownPosition(const QRect &control, const QSize &dropDown, Qt::LayoutDirection direction);

} // namespace placement
} // namespace platform
