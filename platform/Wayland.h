// SPDX-License-Identifier: MIT
#pragma once

#include <QSize>
#include <QString>

class QWidget;

// What the window does when the program runs natively on a Wayland compositor, which places its
// windows itself and knows of a client window only what the client tells it.
namespace platform::wayland {

// Whether the toolkit speaks to a Wayland compositor rather than to an X server.
bool isNative();

// Tells the compositor that the window has this size and no other: its minimum and maximum are
// both the size, so that a tiling compositor floats it and no edge offers a resize. The X11 way of
// a window that stays resizable for maximising does not apply here, since the compositor sizes a
// window only through what it tells the client. While maximised or full screen the window takes
// the size it is given: the toolkit's own title bar offers maximising whatever the window's
// limits, and weston ends a client whose maximised window keeps another size. A compositor that
// will not maximise a window of one size is left to refuse. Does nothing off Wayland.
void fixSize(QWidget &window, const QSize &size);

// Shows the window and asks the compositor to minimise it once it has been configured and shown:
// a request made before the first configure is one that compositors drop.
void showMinimizedOnceShown(QWidget &window);

// Why the program ends when the connection to the compositor breaks, for its one line.
QString lostConnectionCause();

} // namespace platform::wayland
