// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace picture {

// The tooltip's top-left corner: at the pointer's horizontal position and at the visible bottom of
// the pointer's shape, moved left or up so that the box stays on the desktop.
QPoint toolTipPosition(const QPoint &hotSpot, int shapeBottom, const QSize &box,
                       const QRect &desktop);

} // namespace picture
