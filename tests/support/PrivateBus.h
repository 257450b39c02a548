// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <sys/types.h>

namespace testsupport {

// A dbus-daemon of the test's own, configured as a system bus that lets anyone own any name, on a
// socket in a folder of its own. It never touches the machine's buses, and ends with the test.
class PrivateBus
{
public:
    // repliesDenied: its policy lets no reply through, so that it greets a client with signals and
    // never answers a call, not even the first hello.
    explicit PrivateBus(bool repliesDenied = false);
    ~PrivateBus();
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    bool isRunning() const { return m_daemon > 0; }
    // What DBUS_SYSTEM_BUS_ADDRESS (or DBUS_SESSION_BUS_ADDRESS) is set to for a program to use it.
    QString address() const { return m_address; }

    // Stops the daemon as SIGSTOP does: it still accepts connections, and answers nothing.
    void pause();

private:
    QTemporaryDir m_dir;
    QString m_address;
    pid_t m_daemon = -1;
};

// A socket that accepts connections (the system's backlog does) and never answers, as a bus that
// is stuck does; its address in the form a D-Bus variable takes.
class SilentSocket
{
public:
    SilentSocket();
    ~SilentSocket();
    SilentSocket(const SilentSocket &) = delete;
    SilentSocket &operator=(const SilentSocket &) = delete;

    QString address() const { return m_address; }

private:
    QTemporaryDir m_dir;
    QString m_address;
    int m_fd = -1;
};

} // namespace testsupport
