// SPDX-License-Identifier: MIT
#include "Window.h"

#include "Atoms.h"
#include "Connection.h"

#include <QScopeGuard>
#include <QWindow>

#include <cstdlib>

namespace platform::x11 {

void setIconName(QWindow *window, const QString &name)
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return;
    const Atoms &atom = atoms(c);
    const auto id = xcb_window_t(window->winId());
    const QByteArray utf8 = name.toUtf8();
    const QByteArray latin1 = name.toLatin1();
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atom.netWmIconName, atom.utf8String, 8,
                        uint32_t(utf8.size()), utf8.constData());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_ICON_NAME, XCB_ATOM_STRING, 8,
                        uint32_t(latin1.size()), latin1.constData());
    xcb_flush(c);
}

void setDesktopFileName(QWindow *window, const QString &name)
{
    xcb_connection_t *c = connection();
    if (!c || !window || name.isEmpty())
        return;
    const Atoms &atom = atoms(c);
    const auto id = xcb_window_t(window->winId());
    const QByteArray utf8 = name.toUtf8();
    for (const xcb_atom_t property : {atom.kdeNetWmDesktopFile, atom.gtkApplicationId})
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, property, atom.utf8String, 8,
                            uint32_t(utf8.size()), utf8.constData());
    xcb_flush(c);
}

void clearTitle(QWindow *window)
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return;
    const Atoms &atom = atoms(c);
    const auto id = xcb_window_t(window->winId());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atom.netWmName, atom.utf8String, 8, 0,
                        nullptr);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0,
                        nullptr);
    xcb_flush(c);
}

namespace {

// A configure request that carries only the two values the mask names.
bool requestConfigure(QWindow *window, uint16_t mask, int first, int second)
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return false;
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

bool pointerButtonDown()
{
    xcb_connection_t *c = connection();
    if (!c)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_query_pointer_reply_t *reply
        = xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr);
    if (!reply)
        return false;
    const bool down = reply->mask
        & (XCB_KEY_BUT_MASK_BUTTON_1 | XCB_KEY_BUT_MASK_BUTTON_2 | XCB_KEY_BUT_MASK_BUTTON_3
           | XCB_KEY_BUT_MASK_BUTTON_4 | XCB_KEY_BUT_MASK_BUTTON_5);
    std::free(reply);
    return down;
}

void withServerGrabbed(const std::function<void()> &work)
{
    xcb_connection_t *c = connection();
    if (c)
        xcb_grab_server(c);
    // Let go of the server whatever the work does: a grab left behind would freeze the desktop.
    const auto release = qScopeGuard([c] {
        if (c) {
            xcb_ungrab_server(c);
            xcb_flush(c);
        }
    });
    work();
}

} // namespace platform::x11
