// SPDX-License-Identifier: MIT
#include "WindowSystem.h"

#include "CommandLine.h"
#include "platform/Translation.h"
#include "platform/x11/Display.h"

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace startup {

namespace {

// The Wayland display's socket as the client library finds it: WAYLAND_DISPLAY (default
// "wayland-0") as an absolute path, else in XDG_RUNTIME_DIR; empty when it cannot be named.
QByteArray waylandSocketPath()
{
    QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty())
        name = "wayland-0";
    if (name.startsWith('/'))
        return name;
    const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
    if (runtimeDir.isEmpty())
        return {};
    return runtimeDir + '/' + name;
}

bool waylandDisplayReachable()
{
    const QByteArray path = waylandSocketPath();
    sockaddr_un address = {};
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool reachable
        = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return reachable;
}

} // namespace

WindowSystem WindowSystem::choose(const CommandLine &commandLine)
{
    WindowSystem system{commandLine.platformName, commandLine.display, {}};
    if (system.platformName.isEmpty())
        system.platformName = qgetenv("QT_QPA_PLATFORM");
    if (!system.platformName.isEmpty())
        return system;
    system.platformName = "xcb";
    // Without WAYLAND_DISPLAY there is nothing to try but X, which is then tried only once.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && commandLine.display.isEmpty()
        && (qEnvironmentVariableIsEmpty("DISPLAY") || !platform::x11::displayAnswers({}))) {
        if (waylandDisplayReachable())
            system.platformName = "wayland";
        else
            system.waylandTried
                = waylandSocketPath().isEmpty() ? qgetenv("WAYLAND_DISPLAY") : waylandSocketPath();
    }
    return system;
}

QString WindowSystem::problem() const
{
    // A list of window systems to try in turn is left to the toolkit.
    if (platformName.contains(';'))
        return {};
    if (platformName.startsWith("wayland")) {
        if (waylandDisplayReachable())
            return {};
        const QByteArray path = waylandSocketPath();
        if (path.isEmpty())
            return platform::translated(
                "Startup", "cannot open the Wayland display: XDG_RUNTIME_DIR is not set");
        return platform::translated("Startup", "cannot open the Wayland display \"%1\"")
            .arg(QString::fromLocal8Bit(path));
    }
    if (!isX11())
        return {};
    const QByteArray display = xDisplay.isEmpty() ? qgetenv("DISPLAY") : xDisplay;
    QString problem;
    if (display.isEmpty())
        problem = platform::translated("Startup", "cannot open the display: DISPLAY is not set");
    else if (!platform::x11::displayAnswers(xDisplay))
        problem = platform::translated("Startup", "cannot open the display \"%1\"")
                      .arg(QString::fromLocal8Bit(display));
    // Both were tried, so the one line names both.
    if (!problem.isEmpty() && !waylandTried.isEmpty())
        problem += platform::translated("Startup", ", nor the Wayland display \"%1\"")
                       .arg(QString::fromLocal8Bit(waylandTried));
    return problem;
}

} // namespace startup
