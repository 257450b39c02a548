// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <functional>

namespace testsupport {

// What the X server shows, as a person would see it.
QImage grabScreen();

// The smallest rectangle, within the area, that holds every pixel of any colour but the
// background; an empty rectangle when there is none.
QRect boundsOfNot(const QImage &image, const QRect &area, const QColor &background);

// The smallest rectangle that holds every pixel of the colour; an empty rectangle when there is
// none.
QRect boundsOf(const QImage &image, const QColor &color);

// Whether every pixel of the rectangle has the colour.
bool allPixels(const QImage &image, const QRect &rect, const QColor &color);

// Whether the area of the screen comes to be as wanted, holding still from one look to the next;
// the last look goes to shot.
bool holdsStill(const QRect &area, QImage *shot,
                const std::function<bool(const QImage &)> &wanted = {}, int timeoutMs = 5000);

// Whether some client holds the pointer, as a window manager does from the press that starts a
// move or a resize until it has dealt with the release: a grab of this process's own, let go at
// once, is refused meanwhile.
bool pointerIsHeld();

} // namespace testsupport
