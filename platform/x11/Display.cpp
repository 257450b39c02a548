// SPDX-License-Identifier: MIT
#include "Display.h"

#include "Connection.h"

#include <cstdlib>
#include <cstring>

namespace platform::x11 {

// Asks the X server two things: whether it can be reached, from the error state of the shared
// start-up connection, and which address a root window property holds, over a connection opened
// and closed within the call.
bool displayAnswers(const QByteArray &display)
{
    return !xcb_connection_has_error(startupConnection(display));
}

QByteArray publishedAccessibilityBus(const QByteArray &display)
{
    int screenNumber = 0;
    xcb_connection_t *c
        = xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screenNumber);
    QByteArray address;
    if (!xcb_connection_has_error(c)) {
        xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(c));
        for (int i = 0; i < screenNumber && screen.rem > 0; ++i)
            xcb_screen_next(&screen);
        constexpr char name[] = "AT_SPI_BUS";
        // The 1 means only if it exists: the server answers XCB_ATOM_NONE for an unknown name
        // instead of creating the atom.
        xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 1, uint16_t(std::strlen(name)), name), nullptr);
        if (atom && atom->atom != XCB_ATOM_NONE && screen.rem > 0) {
            // An address is a line of text; more than this is no address.
            constexpr uint32_t longestWords = 1024;
            xcb_get_property_reply_t *property
                = xcb_get_property_reply(c,
                                         xcb_get_property(c, 0, screen.data->root, atom->atom,
                                                          XCB_ATOM_STRING, 0, longestWords),
                                         nullptr);
            // The length is counted in four-byte units, so up to 4096 bytes are read; a longer
            // value leaves bytes_after above 0 and is dropped whole, not cut.
            if (property && property->format == 8 && property->bytes_after == 0)
                address = QByteArray(static_cast<const char *>(xcb_get_property_value(property)),
                                     xcb_get_property_value_length(property));
            std::free(property);
        }
        std::free(atom);
    }
    // Also needed after a failed connect, as xcb_connect returns an object even then.
    xcb_disconnect(c);
    return address;
}

} // namespace platform::x11
