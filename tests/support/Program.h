// SPDX-License-Identifier: MIT
#pragma once

#include "platform/WindowManagerQuirks.h"

#include <QMargins>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

namespace testsupport {

// The program keeps its size a while after the last change of geometry, at its next look; with a
// margin for the window manager to carry out what it asks. A title tick seen once this has passed
// since a change shows that the program has had its chance to undo the change.
constexpr int sizeKeepingMs
    = platform::wmquirks::firstLookMs + platform::wmquirks::lookEveryMs + 100;

// The program as a person meets it: started as a separate process on the test's display, and read
// from outside through the X server, with xprop, xwininfo and xdotool.
class Program
{
public:
    explicit Program(const QStringList &arguments = {},
                     const QProcessEnvironment &environment
                     = QProcessEnvironment::systemEnvironment());
    ~Program();

    static QString path();
    // Starts the program as the process given, on that display and with that runtime folder
    // unless null, with nothing waited for but its start; false when it did not start.
    static bool startOn(QProcess &process, const QString &display,
                        const QString &runtimeDir = QString());

    void setWorkingDirectory(const QString &path) { m_process.setWorkingDirectory(path); }
    // Starts this command instead, with the arguments given, which then runs the program.
    void setProgram(const QString &command) { m_process.setProgram(command); }

    // Starts it and waits for its window; false when no window came.
    bool start();
    QString window() const { return m_window; }
    // Its process id, taken once at its start: unlike the process's own, which is 0 once it has
    // ended, it never names the test's own process group to kill(). 0 before the start.
    qint64 pid() const { return m_pid; }
    // The processor time the program has had so far, in seconds, all its threads together; -1
    // where it cannot be read.
    double cpuSeconds() const;
    // Sends the signal while the program runs; false, sending nothing, once it has ended.
    bool sendSignal(int signal) const { return signalWhileRunning(m_process, m_pid, signal); }
    // Sends the signal to a process by the id taken at its start, only while it runs; false,
    // sending nothing, before its start or once it has ended.
    static bool signalWhileRunning(const QProcess &process, qint64 pid, int signal);

    // A window property as xprop prints it after the '=' (or ':'), trimmed; empty when unset.
    QString property(const QString &name) const;
    // _NET_WM_NAME, the title as the window manager shows it.
    QString title() const;
    QString wmState() const;
    QRect clientGeometry() const { return windowGeometry(m_window); } // on the screen
    // Any window's place and size on the screen, as xwininfo tells them.
    static QRect windowGeometry(const QString &window);
    QMargins frameExtents() const;
    QPoint outerTopLeft() const;

    // Whether the title matches the pattern within the time.
    bool titleMatches(const QString &pattern, int timeoutMs) const;
    // Whether the title, which the clock writes anew each second, has changed that many times
    // from now on, counting only the changes seen once the time given has passed. A change is
    // the program's own event loop at work: whatever it had due before, it has done. Two changes
    // take a second or more.
    bool titleTicked(int changes, int notBeforeMs = 0) const;
    // Whether the title keeps to the pattern through that many of its changes: half a second at
    // most to the clock's next tick, and the moment it takes to read the title, then a second a
    // tick. Once the program has read a change, the next tick shows what it made of it.
    bool titleKeepsTo(const QString &pattern, int changes = 1) const;

    // Maximised or restored as a task bar asks, through the window manager.
    void setMaximized(bool on) const;
    // Maximised both ways, as _NET_WM_STATE says.
    bool isMaximized() const;
    // Whether the client fills the work area as a maximised window does: within it, and with its
    // frame covering it. Some window managers put a maximised window's borders beyond the work
    // area's edges.
    bool fillsTheWorkArea() const;
    // The current desktop's work area, as the window manager announces it on the root window;
    // the whole screen where it announces none.
    static QRect workArea();

    // Exit status once the program has ended, -1 when it has not ended in time or crashed.
    int waitForExit(int timeoutMs = 5000);
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }
    QString standardError() { return QString::fromUtf8(m_process.readAllStandardError()); }

    void xdotool(const QStringList &arguments) const;

private:
    QProcess m_process;
    qint64 m_pid = 0;
    QString m_window;
};

} // namespace testsupport
