// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>
#include <QSize>

#include <functional>

namespace platform {

// The window design is laid out for 96 pixels per inch, where "0" in the window font is 13 pixels
// high. These functions carry a design figure over to a display with density P and text height T.
namespace scaling {

inline constexpr int designDensity = 96;
inline constexpr int designTextHeight = 13;

// Character height (negative, in pixels) of the window font on a display of density p.
int windowFontHeight(int designHeight, int p);

// A child's rectangle scaled by t / 13, with its right and bottom edges scaled too so that
// neighbouring children stay flush.
QRect childRect(const QRect &design, int t);

// A child's own font, rescaled through whole points; height is negative, in pixels.
int childFontHeight(int height, int t, int p);

QSize clientSize(const QSize &design, int t);

// The density to scale for on a display of density p. A density whose scaled client area would
// not fit on the screen is a bad setting: it is capped at the highest density whose client area
// fits, never below the design's 96. textHeightAt gives the text height T at a density; it is
// asked only where the window font, of designCharHeight at 96, is no taller than the screen.
int cappedDensity(int p, int designCharHeight, const QSize &designClient, const QSize &screen,
                  const std::function<int(int)> &textHeightAt);

} // namespace scaling
} // namespace platform
