// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

namespace testsupport {

// What the X server shows, as a person would see it.
QImage grabScreen();

// The smallest rectangle, within the area, that holds every pixel of any colour but the
// background; an empty rectangle when there is none.
QRect boundsOfNot(const QImage &image, const QRect &area, const QColor &background);

// Whether every pixel of the rectangle has the colour.
bool allPixels(const QImage &image, const QRect &rect, const QColor &color);

} // namespace testsupport
