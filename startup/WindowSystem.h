// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

namespace startup {

struct CommandLine;

// The window system the toolkit is to start, as QT_QPA_PLATFORM names it.
struct WindowSystem
{
    QByteArray platformName;
    // The X display to open when that is X: -display, else empty for the one DISPLAY names.
    QByteArray xDisplay;
    // The Wayland display tried in the choice, which did not answer; empty where none was.
    QByteArray waylandTried;

    bool isX11() const { return platformName.startsWith("xcb"); }

    // The window system asked for (-platform, else QT_QPA_PLATFORM); where none was, X wherever an
    // X display can be reached, in a Wayland session too, since Wayland lets no client place its
    // windows; else Wayland where WAYLAND_DISPLAY names one that answers; else X, whose absence is
    // then the failure. Start-up puts the choice into QT_QPA_PLATFORM for the toolkit.
    static WindowSystem choose(const CommandLine &commandLine);

    // Empty when the window system can be reached, else one line saying why not. Checked before
    // the application object exists, because the toolkit aborts with a core dump when it finds no
    // display.
    QString problem() const;
};

} // namespace startup
