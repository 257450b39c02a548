// SPDX-License-Identifier: MIT
#include "Atoms.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

namespace platform::x11 {

namespace {

// Fills an Atoms from a table whose rows pair a name with the member that receives its atom, then
// keeps it for the process; a new atom needs a row here and a member there.
struct Name
{
    const char *text;
    xcb_atom_t Atoms::*atom;
};

constexpr Name names[] = {
    {"UTF8_STRING", &Atoms::utf8String},
    {"_NET_WM_ICON_NAME", &Atoms::netWmIconName},
    {"_KDE_NET_WM_DESKTOP_FILE", &Atoms::kdeNetWmDesktopFile},
    {"_GTK_APPLICATION_ID", &Atoms::gtkApplicationId},
};

Atoms intern(xcb_connection_t *connection)
{
    xcb_intern_atom_cookie_t cookies[std::size(names)];
    // Sends only; waiting for a reply inside this loop would cost a round trip per name.
    for (std::size_t i = 0; i < std::size(names); ++i)
        cookies[i] = xcb_intern_atom(connection, false, uint16_t(std::strlen(names[i].text)),
                                     names[i].text);
    Atoms result;
    for (std::size_t i = 0; i < std::size(names); ++i) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
        // A failed request yields a null reply, which leaves the member at XCB_ATOM_NONE and which
        // free accepts.
        if (reply)
            result.*names[i].atom = reply->atom;
        std::free(reply);
    }
    return result;
}

} // namespace

const Atoms &atoms(xcb_connection_t *connection)
{
    static const Atoms interned = intern(connection);
    return interned;
}

} // namespace platform::x11
