// SPDX-License-Identifier: MIT
#include "Scaling.h"

#include "MulDiv.h"

#include <cstdlib>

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

int cappedDensity(int p, int designCharHeight, const QSize &designClient, const QSize &screen,
                  const std::function<int(int)> &textHeightAt)
{
    const auto fits = [&](int density) {
        // A font taller than the screen cannot fit, and is not measured: font engines give up
        // on sizes far beyond any screen and report heights that mean nothing, which would make
        // an absurd density look as if it fitted.
        if (std::abs(windowFontHeight(designCharHeight, density)) > screen.height())
            return false;
        const QSize size = clientSize(designClient, textHeightAt(density));
        return size.width() <= screen.width() && size.height() <= screen.height();
    };
    if (p <= designDensity || fits(p))
        return p;
    // The text height grows with the density, so the densities that fit come first.
    int low = designDensity; // fits, or is the floor
    int high = p; // does not fit
    while (high - low > 1) {
        const int middle = low + (high - low) / 2;
        if (fits(middle))
            low = middle;
        else
            high = middle;
    }
    return low;
}

} // namespace platform::scaling
