// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

namespace platform::x11 {

// How far the visible bottom of the current pointer shape lies below its hot spot, read through
// XFixes; empty when the image cannot be had or holds no visible pixel.
std::optional<int> pointerShapeBottom();

// The pointer size the desktop sets: XCURSOR_SIZE, else the Xcursor.size resource, else what the
// cursor library takes then, 16 points at the display's density.
int cursorSize();

} // namespace platform::x11
