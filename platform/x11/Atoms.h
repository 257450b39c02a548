// SPDX-License-Identifier: MIT
#pragma once

#include <xcb/xcb.h>

namespace platform::x11 {

// The atoms that the program's own X calls name on the toolkit's connection. A name the server
// gives no atom for is XCB_ATOM_NONE.
struct Atoms
{
    xcb_atom_t utf8String = XCB_ATOM_NONE;
    xcb_atom_t netWmIconName = XCB_ATOM_NONE;
    xcb_atom_t kdeNetWmDesktopFile = XCB_ATOM_NONE;
    xcb_atom_t gtkApplicationId = XCB_ATOM_NONE;
};

// The atoms on this connection, interned at the first call: every request goes out before the
// first answer is waited for, so that all of them cost one round trip. The program has the one
// toolkit connection for its life, so the first call's connection is the one.
const Atoms &atoms(xcb_connection_t *connection);

} // namespace platform::x11
