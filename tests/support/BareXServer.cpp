// SPDX-License-Identifier: MIT
#include "BareXServer.h"

#include "xsession/Processes.h"
#include "xsession/XSession.h"

#include <csignal>
#include <sys/wait.h>

namespace testsupport {

// Starts an X server with one 24-bit screen of the size asked and, only when it came up, points
// this process's environment at it, so that programs started afterwards open there. The destructor
// ends the server and waits for it, which leaves no zombie behind.
BareXServer::BareXServer(const QSize &size)
    : m_server(
        XSession::startServer({QStringLiteral("-screen"), QStringLiteral("0"),
                               QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height())},
                              &m_display))
{
    if (!isRunning())
        return;
    qputenv("DISPLAY", m_display.toLatin1());
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("QT_QPA_PLATFORM");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
}

BareXServer::~BareXServer()
{
    if (!isRunning())
        return;
    ::kill(m_server, SIGTERM);
    ::waitpid(m_server, nullptr, 0);
}

void BareXServer::xdotool(const QStringList &arguments) const
{
    // Set through env, so the input reaches this server even when DISPLAY has changed since.
    run(QStringList{QStringLiteral("env"), QStringLiteral("DISPLAY=") + m_display,
                    QStringLiteral("xdotool")}
        + arguments);
}

} // namespace testsupport
