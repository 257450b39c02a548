// SPDX-License-Identifier: MIT
#include "Connection.h"

#include <QByteArray>
#include <QGuiApplication>

namespace platform::x11 {

xcb_connection_t *connection()
{
    const auto *x11
        = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_connection_t *startupConnection(const QByteArray &display, int *screenNumber)
{
    // One display for the life of the program; a different name, asked for in a test, gets a
    // connection of its own.
    static QByteArray name;
    static xcb_connection_t *connection = nullptr;
    static int screen = 0;
    if (!connection || display != name) {
        name = display;
        screen = 0;
        connection = xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screen);
    }
    if (screenNumber)
        *screenNumber = screen;
    return connection;
}

} // namespace platform::x11
