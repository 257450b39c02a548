// SPDX-License-Identifier: MIT
#include "AccessibilityBus.h"

#include "Program.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QTest>

#include <csignal>
#include <sys/prctl.h>

namespace testsupport {

namespace {

// Runs a private D-Bus session bus and the accessibility launcher as child processes, then sets
// the screen reader flag over a connection of its own. Each step needs the one before: the daemon
// prints its address, the environment takes it, the launcher inherits it, and the flag waits for
// the launcher's service name. The first step that fails leaves its reason in m_problem and ends
// the sequence.
const QString statusService = QStringLiteral("org.a11y.Bus");
const QString statusPath = QStringLiteral("/org/a11y/bus");
const QString connectionName = QStringLiteral("testsupport-accessibility");

void startEndingWithThisProcess(QProcess &process, const QString &program,
                                const QStringList &arguments)
{
    // Even when the test itself dies, nothing it started outlives it.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
}

// Asks with SIGTERM first and kills only after three seconds without an exit. A process that was
// never started returns at once, so this can follow a start that failed at any step.
void stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

} // namespace

AccessibilityBus::AccessibilityBus()
{
    // A half-finished start is undone here, but m_problem stays set for the caller to read, as no
    // exception is thrown.
    if (!start()) {
        stop(m_launcher);
        stop(m_sessionBus);
    }
}

AccessibilityBus::~AccessibilityBus()
{
    // Clients go before the bus they talk to: this connection, then the launcher, then the daemon.
    QDBusConnection::disconnectFromBus(connectionName);
    stop(m_launcher);
    stop(m_sessionBus);
}

bool AccessibilityBus::start()
{
    // The launcher names its bus after the display, in the runtime folder: one of its own keeps
    // tests that run side by side apart.
    qputenv("XDG_RUNTIME_DIR", m_runtimeDir.path().toLocal8Bit());
    startEndingWithThisProcess(m_sessionBus, QStringLiteral("dbus-daemon"),
                               {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                QStringLiteral("--nopidfile"),
                                QStringLiteral("--print-address=1")});
    // A started process is not yet a listening one; the address on its standard output is the sign
    // to wait for.
    if (!m_sessionBus.waitForStarted(5000) || !m_sessionBus.waitForReadyRead(5000)) {
        m_problem = QStringLiteral("dbus-daemon (Debian dbus) did not start");
        return false;
    }
    m_address = QString::fromLocal8Bit(m_sessionBus.readLine()).trimmed();
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toLocal8Bit());
    // The accessibility bus is found through the session bus, never a desktop's own.
    qunsetenv("AT_SPI_BUS_ADDRESS");

    startEndingWithThisProcess(m_launcher, QStringLiteral("/usr/libexec/at-spi-bus-launcher"),
                               {QStringLiteral("--launch-immediately")});
    if (!m_launcher.waitForStarted(5000)) {
        m_problem = QStringLiteral("at-spi-bus-launcher (Debian at-spi2-core) did not start");
        return false;
    }
    return turnScreenReaderOn();
}

bool AccessibilityBus::turnScreenReaderOn()
{
    QDBusConnection bus = QDBusConnection::connectToBus(m_address, connectionName);
    if (!bus.isConnected()) {
        m_problem = QStringLiteral("the private session bus takes no connection");
        return false;
    }
    // The launcher takes its name some time after its process starts, so the name is polled for up
    // to five seconds.
    if (!QTest::qWaitFor(
            [&] { return bus.interface()->isServiceRegistered(statusService).value(); }, 5000)) {
        m_problem = QStringLiteral("at-spi-bus-launcher did not come onto the session bus");
        return false;
    }
    // What a screen reader sets when it starts; programs ask for it when they start.
    QDBusMessage set = QDBusMessage::createMethodCall(
        statusService, statusPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Set"));
    // Set takes two strings and a variant. The QDBusVariant wrapper makes the flag travel as a
    // variant; a bare bool would give the call a different signature.
    set << QStringLiteral("org.a11y.Status") << QStringLiteral("ScreenReaderEnabled")
        << QVariant::fromValue(QDBusVariant(true));
    const QDBusMessage reply = bus.call(set, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        m_problem = QStringLiteral("the screen-reader flag cannot be set: ") + reply.errorMessage();
        return false;
    }
    return true;
}

} // namespace testsupport
