// SPDX-License-Identifier: MIT
#pragma once

// Small pieces shared by the platform layer's own X11 code; nothing outside platform/ includes it.

#include <optional>
#include <xcb/xcb.h>

namespace platform::x11 {

// The atom of this name on the connection; XCB_ATOM_NONE when the server gives none.
xcb_atom_t internAtom(xcb_connection_t *connection, const char *name);

// The X display the toolkit is to open: -display among the arguments, else DISPLAY (null when
// neither is set, which xcb then reports). Empty when -platform or QT_QPA_PLATFORM names another
// window system.
std::optional<const char *> displayToOpen(int argc, char **argv);

} // namespace platform::x11
