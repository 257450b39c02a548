// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>

namespace platform {

// The design's "MS Sans Serif" where it is installed, else DejaVu Sans Condensed, else DejaVu Sans.
// Both DejaVu faces have MS Sans Serif's line heights (13, 16 and 20 pixels at 11, 14 and 17),
// so the design's scaling holds with either.
QString windowFontFamily();

// A font of the given character height: negative pixels, as the design writes them.
QFont fontOfHeight(const QString &family, int charHeight);

// The font itself when the text fits the width in it, else the font with its face narrowed (drawn
// at a smaller stretch) just enough for the text to fit: same height, same glyphs, less wide.
QFont narrowedToFit(const QFont &font, const QString &text, int width);

// The font's full line height, what the design measures "0" with.
int textHeight(const QFont &font);

// The font's character height, negative, in pixels.
int charHeight(const QFont &font);

} // namespace platform
