// SPDX-License-Identifier: MIT
#include "Connection.h"

#include <QByteArray>
#include <QGuiApplication>

#include <cstdlib>
#include <cstring>
#include <string>

namespace platform::x11 {

xcb_connection_t *connection()
{
    const auto *x11
        = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

std::optional<const char *> displayToOpen(int argc, char **argv)
{
    const char *display = std::getenv("DISPLAY");
    QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-display") == 0)
            display = argv[i + 1];
        else if (std::strcmp(argv[i], "-platform") == 0)
            platform = argv[i + 1];
    }
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return std::nullopt;
    return display;
}

xcb_connection_t *startupConnection(const char *display, int *screenNumber)
{
    // One display for the life of the program; a different name, asked for in a test, gets a
    // connection of its own.
    static std::string name;
    static xcb_connection_t *connection = nullptr;
    static int screen = 0;
    const std::string asked = display ? display : "";
    if (!connection || asked != name) {
        name = asked;
        screen = 0;
        connection = xcb_connect(display, &screen);
    }
    if (screenNumber)
        *screenNumber = screen;
    return connection;
}

} // namespace platform::x11
