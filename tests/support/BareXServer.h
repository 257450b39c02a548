// SPDX-License-Identifier: MIT
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace testsupport {

// A bare X server of the size given, without a window manager, for a compositor nested on it: the
// compositor's output is then the server's only window, at its top left, and the server's pointer
// and keyboard are the compositor's input. It becomes this process's DISPLAY, with no Wayland
// display named and the toolkit's own scaling off, and ends with this object.
class BareXServer
{
public:
    explicit BareXServer(const QSize &size);
    ~BareXServer();
    BareXServer(const BareXServer &) = delete;
    BareXServer &operator=(const BareXServer &) = delete;

    bool isRunning() const { return m_server > 0; }
    QString display() const { return m_display; }
    // xdotool on this server: input to the compositor, as a person gives it.
    void xdotool(const QStringList &arguments) const;

private:
    QString m_display;
    pid_t m_server = -1;
};

} // namespace testsupport
