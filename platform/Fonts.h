// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>

#include <functional>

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

// Runs make with the application font set to the given font, then sets the application font back.
// A line edit lays out its empty text in the application font before its own font reaches it, so
// a control made this way loads no font that it never shows: the desktop's font costs several
// million instructions and a font file's pages at start-up. Afterwards the toolkit counts the
// application font as set by the program, so a theme change that does not set it itself no longer
// resets it; what uses it (the tooltip, message boxes) keeps the desktop's font of the start.
void withApplicationFont(const QFont &font, const std::function<void()> &make);

} // namespace platform
