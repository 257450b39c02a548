// SPDX-License-Identifier: MIT
#include "Pointer.h"

#include "Connection.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>
#include <xcb/xfixes.h>

namespace platform::x11 {

namespace {

// The value of a resource as a plain line of the database gives it ("Xcursor.size: 32"), the
// last one winning as in the database; empty when there is none. Only plain names: the program
// looks up no patterns.
QByteArray resourceValue(const QByteArray &resources, const QByteArray &name)
{
    QByteArray value;
    for (const QByteArray &line : resources.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith(name) && trimmed.mid(name.size()).trimmed().startsWith(':'))
            value = trimmed.mid(trimmed.indexOf(':') + 1).trimmed();
    }
    return value;
}

} // namespace

// Measures the pointer by asking the X server over the toolkit's connection: where the drawn shape
// ends below its hot spot, and what size the desktop wants. Both functions keep nothing between
// calls, so a changed shape or setting shows in the next answer. Without a connection the first
// has no value to give, while the second still works out a size from the screen's density.
std::optional<int> pointerShapeBottom()
{
    xcb_connection_t *c = connection();
    if (!c)
        return std::nullopt;
    // The toolkit has already negotiated the XFixes version on this connection.
    const auto cookie = xcb_xfixes_get_cursor_image(c);
    xcb_xfixes_get_cursor_image_reply_t *reply
        = xcb_xfixes_get_cursor_image_reply(c, cookie, nullptr);
    if (!reply)
        return std::nullopt;
    const uint32_t *pixels = xcb_xfixes_get_cursor_image_cursor_image(reply);
    std::optional<int> bottom;
    // Rows are searched from the bottom up, so the first pixel with a non-zero alpha byte settles
    // the answer.
    for (int y = reply->height - 1; y >= 0 && !bottom; --y)
        for (int x = 0; x < reply->width; ++x)
            if (pixels[y * reply->width + x] >> 24) {
                // Rows count from 0: a lowest visible row of 19 with the hot spot in row 4 gives
                // 19 + 1 - 4 = 16.
                bottom = y + 1 - reply->yhot;
                break;
            }
    std::free(reply);
    return bottom;
}

int cursorSize()
{
    bool ok = false;
    const int fromEnvironment = qEnvironmentVariableIntValue("XCURSOR_SIZE", &ok);
    if (ok && fromEnvironment > 0)
        return fromEnvironment;
    if (xcb_connection_t *c = connection()) {
        // The resource database is the RESOURCE_MANAGER property of the first screen's root
        // window, whichever screen the program is on, as Xlib reads it. Its first 256 KiB are
        // read, far more than any desktop's settings take.
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        const auto cookie = xcb_get_property(c, false, root, XCB_ATOM_RESOURCE_MANAGER,
                                             XCB_ATOM_STRING, 0, 64 * 1024);
        xcb_get_property_reply_t *reply = xcb_get_property_reply(c, cookie, nullptr);
        if (reply) {
            const QByteArray resources(static_cast<const char *>(xcb_get_property_value(reply)),
                                       xcb_get_property_value_length(reply));
            std::free(reply);
            if (const int size = resourceValue(resources, "Xcursor.size").toInt(); size > 0)
                return size;
        }
    }
    const QScreen *screen = qGuiApp ? qGuiApp->primaryScreen() : nullptr;
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return qRound(dpi * 16 / 72);
}

} // namespace platform::x11
