// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>

namespace platform {

// The design's "MS Sans Serif" where it is installed, else DejaVu Sans, whose line heights at 11
// and 14 pixels (13 and 16) match the original font's, so the design's scaling holds with it.
QString windowFontFamily();

// A font of the given character height: negative pixels, as the design writes them.
QFont fontOfHeight(const QString &family, int charHeight);

// The font's full line height, what the design measures "0" with.
int textHeight(const QFont &font);

// The font's character height, negative, in pixels.
int charHeight(const QFont &font);

} // namespace platform
