// SPDX-License-Identifier: MIT
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// The accessibility bus of a Linux desktop for one test program: a private session bus with
// at-spi2-core's bus launcher on it (which starts the accessibility bus and, on demand, its
// registry), and the screen-reader flag on, as a desktop has it while a screen reader runs. It
// sets DBUS_SESSION_BUS_ADDRESS for this process and every program started from then on, and a
// runtime folder of their own. Everything it started ends with it.
class AccessibilityBus
{
public:
    AccessibilityBus();
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus &) = delete;
    AccessibilityBus &operator=(const AccessibilityBus &) = delete;

    // Empty when it is up; else what went wrong.
    QString problem() const { return m_problem; }
    QString sessionBusAddress() const { return m_address; }

private:
    bool start();
    bool turnScreenReaderOn();

    QTemporaryDir m_runtimeDir;
    QProcess m_sessionBus;
    QProcess m_launcher;
    QString m_address;
    QString m_problem;
};

} // namespace testsupport
