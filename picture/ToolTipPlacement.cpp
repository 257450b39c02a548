// SPDX-License-Identifier: MIT
#include "ToolTipPlacement.h"

#include <algorithm>

namespace picture {

QPoint toolTipPosition(const QPoint &hotSpot, int shapeBottom, const QSize &box,
                       const QRect &desktop)
{
    int x = hotSpot.x();
    int y = hotSpot.y() + shapeBottom;
    // The sum is one past QRect::right(), so on a desktop 100 wide from 0 a box of 30 stops at 70.
    // A wider box starts at left().
    x = std::max(desktop.left(), std::min(x, desktop.left() + desktop.width() - box.width()));
    y = std::max(desktop.top(), std::min(y, desktop.top() + desktop.height() - box.height()));
    return QPoint(x, y);
}

} // namespace picture
