// SPDX-License-Identifier: MIT
#include "Scaling.h"

#include "MulDiv.h"

namespace platform::scaling {

int windowFontHeight(int designHeight, int p)
{
    return p == designDensity ? designHeight : mulDiv(designHeight, p, designDensity);
}

QRect childRect(const QRect &design, int t)
{
    const int left = mulDiv(design.x(), t, designTextHeight);
    const int top = mulDiv(design.y(), t, designTextHeight);
    const int width = mulDiv(design.x() + design.width(), t, designTextHeight) - left;
    const int height = mulDiv(design.y() + design.height(), t, designTextHeight) - top;
    return QRect(left, top, width, height);
}

int childFontHeight(int height, int t, int p)
{
    const int points = -mulDiv(height, 72, p);
    const int newPoints = mulDiv(points, t, designTextHeight);
    return -mulDiv(newPoints, p, 72);
}

QSize clientSize(const QSize &design, int t)
{
    return QSize(mulDiv(design.width(), t, designTextHeight),
                 mulDiv(design.height(), t, designTextHeight));
}

} // namespace platform::scaling
