// SPDX-License-Identifier: MIT
#include "Window.h"

#include "Atoms.h"
#include "Connection.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb_ewmh.h>

#include <algorithm>
#include <cstdlib>

namespace platform::x11 {

// Works on a window's X11 side over the toolkit's own connection: writes and deletes its
// properties, asks the window manager for size, place or maximising, and reads back what came of
// it. Without a connection the functions do nothing or return false or empty, so callers need no
// check for X11 of their own. Setters and requests are queued and flushed without waiting for an
// answer, while the queries block for a round trip and free their replies. A true result from a
// request therefore means only that it was sent; isFramed, isMaximized and rootPosition tell the
// outcome.
void setIconName(QWindow *window, const QString &name)
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return;
    const Atoms &atom = atoms(c);
    const auto id = xcb_window_t(window->winId());
    const QByteArray utf8 = name.toUtf8();
    const QByteArray latin1 = name.toLatin1();
    // The EWMH property takes UTF-8 and the older one below Latin-1, so a name with characters
    // outside Latin-1 is whole only in this one.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atom.netWmIconName, atom.utf8String, 8,
                        uint32_t(utf8.size()), utf8.constData());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_ICON_NAME, XCB_ATOM_STRING, 8,
                        uint32_t(latin1.size()), latin1.constData());
    // xcb keeps requests in a buffer; without the flush the change could wait there until
    // something else is sent.
    xcb_flush(c);
}

void setWindowClass(QWindow *window, const QString &instance, const QString &windowClass)
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return;
    // Two strings, each ending in a NUL, of type STRING.
    const QByteArray value = instance.toLatin1() + '\0' + windowClass.toLatin1() + '\0';
    // The length counts both NULs: "mail" and "Mail" make 10 bytes.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), XCB_ATOM_WM_CLASS,
                        XCB_ATOM_STRING, 8, uint32_t(value.size()), value.constData());
    xcb_flush(c);
}

void removeDesktopEntryName(QWindow *window)
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return;
    const Atoms &atom = atoms(c);
    const auto id = xcb_window_t(window->winId());
    // An atom may be None, which names no property and is skipped; deleting a property the window
    // lacks is no error.
    for (const xcb_atom_t name : {atom.kdeNetWmDesktopFile, atom.gtkApplicationId})
        if (name != XCB_ATOM_NONE)
            xcb_delete_property(c, id, name);
    xcb_flush(c);
}

namespace {

// A configure request that carries only the two values the mask names.
bool requestConfigure(QWindow *window, uint16_t mask, int first, int second)
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return false;
    // The server takes the values in the order of the mask's bits, lowest first: x before y, width
    // before height. A negative coordinate keeps its bits through the cast, so -5 travels as
    // 0xFFFFFFFB and is read as -5 again.
    const uint32_t values[] = {uint32_t(first), uint32_t(second)};
    xcb_configure_window(c, xcb_window_t(window->winId()), mask, values);
    xcb_flush(c);
    return true;
}

} // namespace

bool requestClientSize(QWindow *window, const QSize &size)
{
    return requestConfigure(window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                            size.width(), size.height());
}

bool requestFramePosition(QWindow *window, const QPoint &outerTopLeft)
{
    return requestConfigure(window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, outerTopLeft.x(),
                            outerTopLeft.y());
}

namespace {

// Sees the X events before the toolkit does, and only looks.
class ReparentFilter : public QObject, public QAbstractNativeEventFilter
{
public:
    ReparentFilter(xcb_window_t window, QObject *context, std::function<void()> reparented)
        : QObject(context)
        , m_window(window)
        , m_reparented(std::move(reparented))
    {
        // Needs the application object to exist already.
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        // The message is an xcb event only under this type name, so the cast below must come after
        // the check.
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // The top bit marks an event sent by another client; with it cleared, 0x95 and 0x15 both
        // count as ReparentNotify (21).
        if ((event->response_type & ~0x80) != XCB_REPARENT_NOTIFY)
            return false;
        const auto *reparent = reinterpret_cast<const xcb_reparent_notify_event_t *>(event);
        if (reparent->window == m_window)
            m_reparented();
        // False passes the event on, so the toolkit still handles it, even after the callback has
        // run.
        return false;
    }

private:
    // Taken once at construction: events about other windows on the same connection are passed
    // over by comparing with it.
    xcb_window_t m_window;
    std::function<void()> m_reparented;
};

} // namespace

void watchReparenting(QWindow *window, QObject *context, std::function<void()> reparented)
{
    if (!connection() || !window)
        return;
    // Removed from the application's filters as it goes, with its context.
    new ReparentFilter(xcb_window_t(window->winId()), context, std::move(reparented));
}

namespace {

// The toolkit's connection, with the window's id in id; null off X11 and before the native window
// exists.
xcb_connection_t *madeOnX11(QWindow *window, xcb_window_t &id)
{
    xcb_connection_t *c = connection();
    // The handle is checked before winId(), which would itself create the native window. On a null
    // return, id is left as the caller set it.
    if (!c || !window || !window->handle())
        return nullptr;
    id = xcb_window_t(window->winId());
    return c;
}

} // namespace

bool isFramed(QWindow *window)
{
    xcb_window_t id = XCB_WINDOW_NONE;
    xcb_connection_t *c = madeOnX11(window, id);
    xcb_query_tree_reply_t *reply
        = c ? xcb_query_tree_reply(c, xcb_query_tree(c, id), nullptr) : nullptr;
    // A failed query counts as not framed; free() accepts the null reply.
    const bool framed = reply && reply->parent != reply->root;
    std::free(reply);
    return framed;
}

namespace {

// The EWMH atoms and requests, from xcb-ewmh, which speaks them; interned at the first use,
// which only a maximised start that did not take makes.
xcb_ewmh_connection_t *ewmhOf(xcb_connection_t *c)
{
    static xcb_ewmh_connection_t ewmh = {};
    static bool interned = false;
    // A failed interning leaves the flag false, so the next call tries again. Once it succeeds,
    // the atoms stay tied to the connection first given.
    if (!interned)
        interned = xcb_ewmh_init_atoms_replies(&ewmh, xcb_ewmh_init_atoms(c, &ewmh), nullptr);
    return interned ? &ewmh : nullptr;
}

xcb_ewmh_connection_t *ewmhFor(QWindow *window, xcb_window_t &id)
{
    xcb_connection_t *c = madeOnX11(window, id);
    return c ? ewmhOf(c) : nullptr;
}

// The number of the screen whose root window is the window's root, for the requests that name
// a screen: the toolkit's windows are on the screen the display's name gives (DISPLAY=:0.1).
int screenNumberOf(xcb_connection_t *c, xcb_window_t window)
{
    xcb_get_geometry_reply_t *geometry
        = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    const xcb_window_t root = geometry ? geometry->root : xcb_window_t(XCB_WINDOW_NONE);
    std::free(geometry);
    int number = 0;
    // With a root that belongs to the second screen, the first comparison fails, number becomes 1
    // and 1 is returned. A failed geometry query leaves root as None, which matches no screen, and
    // ends in 0.
    for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(c)); screens.rem;
         xcb_screen_next(&screens), ++number)
        if (screens.data->root == root)
            return number;
    return 0;
}

} // namespace

bool isMaximized(QWindow *window)
{
    xcb_window_t id = XCB_WINDOW_NONE;
    xcb_ewmh_connection_t *ewmh = ewmhFor(window, id);
    if (!ewmh)
        return false;
    xcb_ewmh_get_atoms_reply_t states;
    if (!xcb_ewmh_get_wm_state_reply(ewmh, xcb_ewmh_get_wm_state(ewmh, id), &states, nullptr))
        return false;
    const xcb_atom_t *begin = states.atoms;
    const xcb_atom_t *end = begin + states.atoms_len;
    // Both atoms must be there: a window maximised only in height or only in width does not count.
    const bool maximized = std::find(begin, end, ewmh->_NET_WM_STATE_MAXIMIZED_VERT) != end
        && std::find(begin, end, ewmh->_NET_WM_STATE_MAXIMIZED_HORZ) != end;
    // The atoms lie inside the reply, so it is released only after the search.
    xcb_ewmh_get_atoms_reply_wipe(&states);
    return maximized;
}

bool requestMaximize(QWindow *window)
{
    xcb_window_t id = XCB_WINDOW_NONE;
    xcb_ewmh_connection_t *ewmh = ewmhFor(window, id);
    if (!ewmh)
        return false;
    // One message carries both directions, so the window manager gets them as a single change.
    // Adding, unlike toggling, leaves an already maximised window as it is.
    xcb_ewmh_request_change_wm_state(ewmh, screenNumberOf(ewmh->connection, id), id,
                                     XCB_EWMH_WM_STATE_ADD, ewmh->_NET_WM_STATE_MAXIMIZED_VERT,
                                     ewmh->_NET_WM_STATE_MAXIMIZED_HORZ,
                                     XCB_EWMH_CLIENT_SOURCE_TYPE_NORMAL);
    xcb_flush(ewmh->connection);
    return true;
}

std::optional<QPoint> rootPosition(QWindow *window)
{
    xcb_connection_t *c = connection();
    if (!c || !window || !window->handle())
        return std::nullopt;
    const xcb_window_t id = xcb_window_t(window->winId());
    xcb_get_geometry_reply_t *geometry
        = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    if (!geometry)
        return std::nullopt;
    // Copied out before the reply is freed; the translation below needs the root of the window's
    // own screen.
    const xcb_window_t root = geometry->root;
    std::free(geometry);
    // Translates the window's own (0, 0): in a frame at (100, 100) with a 4 pixel border and a 20
    // pixel title bar below it, the result is (104, 124), not the frame's corner.
    xcb_translate_coordinates_reply_t *reply
        = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, root, 0, 0), nullptr);
    if (!reply)
        return std::nullopt;
    const QPoint origin(reply->dst_x, reply->dst_y);
    std::free(reply);
    return origin;
}

bool pointerButtonDown()
{
    xcb_connection_t *c = connection();
    if (!c)
        return false;
    // The buttons' state is the same whichever screen's root window it is asked relative to.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_query_pointer_reply_t *reply
        = xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr);
    if (!reply)
        return false;
    // The mask also holds modifier keys, so only the five button bits are kept: Shift with button
    // 1 is 0x101 and leaves 0x100, Shift alone leaves 0.
    const bool down = reply->mask
        & (XCB_KEY_BUT_MASK_BUTTON_1 | XCB_KEY_BUT_MASK_BUTTON_2 | XCB_KEY_BUT_MASK_BUTTON_3
           | XCB_KEY_BUT_MASK_BUTTON_4 | XCB_KEY_BUT_MASK_BUTTON_5);
    std::free(reply);
    return down;
}

} // namespace platform::x11
