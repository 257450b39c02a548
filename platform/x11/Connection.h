// SPDX-License-Identifier: MIT
#pragma once

// The X connections of the platform layer's own X11 code: xcb types, so included only in
// platform/x11.

#include <QByteArray>

#include <xcb/xcb.h>

namespace platform::x11 {

// The toolkit's connection to the X server; null off X11 or before the application object.
xcb_connection_t *connection();

// A connection to the display, made at the first call for it and kept for the life of the program:
// the checks made before the toolkit starts share it, and it goes on to watch for the server going
// away. Their requests are answered before the toolkit starts, and it selects no events, so after
// that the server writes to it only what it sends every client. Check it with
// xcb_connection_has_error. An empty name is the one DISPLAY names; screenNumber, when given,
// receives the display name's screen.
xcb_connection_t *startupConnection(const QByteArray &display, int *screenNumber = nullptr);

} // namespace platform::x11
