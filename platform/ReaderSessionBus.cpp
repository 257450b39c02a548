// SPDX-License-Identifier: MIT
#include "ReaderSessionBus.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QObject>
#include <QRandomGenerator>

#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

namespace {

// The address of the accessibility bus that the program's session bus hands out; empty where
// that bus was not started.
QByteArray &accessibilityBusAddress()
{
    static QByteArray address;
    return address;
}

// A bus for the program alone: only its own user may connect, and it starts no services, so that
// nothing the toolkit asks for on it outlives the program. Nothing is left on disk: its socket is
// an abstract one, named by the process and a random number.
QByteArray configuration()
{
    return "<busconfig>"
           "<type>session</type>"
           "<listen>unix:abstract=project1-session-bus-"
        + QByteArray::number(::getpid()) + '-'
        + QByteArray::number(QRandomGenerator::system()->generate64(), 16)
        + "</listen>"
          "<auth>EXTERNAL</auth>"
          "<policy context='default'>"
          "<allow send_destination='*' eavesdrop='true'/>"
          "<allow eavesdrop='true'/>"
          "<allow own='*'/>"
          "</policy>"
          "</busconfig>";
}

bool writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= size_t(written);
    }
    return true;
}

// The first line the bus prints, its address, read until the deadline.
QByteArray readAddress(int fd, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QByteArray line;
    char buffer[256];
    for (;;) {
        pollfd wanted{fd, POLLIN, 0};
        const int ready = ::poll(&wanted, 1, int(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return {};
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return {};
        line.append(buffer, got);
        if (const qsizetype end = line.indexOf('\n'); end >= 0)
            return line.left(end).trimmed();
    }
}

// org.a11y.Bus as at-spi2-core's bus launcher answers it on a desktop's session bus.
class BusAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.a11y.Bus")

public:
    explicit BusAdaptor(QObject *parent)
        : QDBusAbstractAdaptor(parent)
    { }

public slots:
    QString GetAddress() const { return QString::fromLocal8Bit(accessibilityBusAddress()); }
};

// A screen reader is on: the desktop published its bus for one.
class StatusAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.a11y.Status")
    Q_PROPERTY(bool IsEnabled READ isEnabled)
    Q_PROPERTY(bool ScreenReaderEnabled READ isEnabled)

public:
    explicit StatusAdaptor(QObject *parent)
        : QDBusAbstractAdaptor(parent)
    { }

    bool isEnabled() const { return true; }
};

} // namespace

QByteArray startReaderSessionBus(const QByteArray &accessibilityBus, int timeoutMs)
{
    const QByteArray daemon
        = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).toLocal8Bit();
    if (daemon.isEmpty())
        return {};
    // The configuration is handed over in memory.
    const int config = ::memfd_create("project1-session-bus", MFD_CLOEXEC);
    if (config < 0)
        return {};
    int addressPipe[2];
    const QByteArray text = configuration();
    if (!writeAll(config, text.constData(), size_t(text.size()))
        || ::pipe2(addressPipe, O_CLOEXEC) != 0) {
        ::close(config);
        return {};
    }
    // Made before the fork: the child only calls what is safe after one in a program with
    // threads.
    char *const arguments[] = {const_cast<char *>(daemon.constData()),
                               const_cast<char *>("--nofork"),
                               const_cast<char *>("--nopidfile"),
                               const_cast<char *>("--nosyslog"),
                               const_cast<char *>("--config-file=/proc/self/fd/4"),
                               const_cast<char *>("--print-address=3"),
                               nullptr};
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        // The bus ends with the program, however the program ends.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(127);
        // Out of the way of descriptors 3 and 4 first; dup2() then clears close-on-exec.
        const int address = ::fcntl(addressPipe[1], F_DUPFD_CLOEXEC, 10);
        const int file = ::fcntl(config, F_DUPFD_CLOEXEC, 10);
        const int devNull = ::open("/dev/null", O_RDWR);
        if (address < 0 || file < 0 || devNull < 0 || ::dup2(address, 3) < 0 || ::dup2(file, 4) < 0
            || ::dup2(devNull, 0) < 0 || ::dup2(devNull, 1) < 0 || ::dup2(devNull, 2) < 0)
            ::_exit(127);
        ::execv(arguments[0], arguments);
        ::_exit(127);
    }
    ::close(config);
    ::close(addressPipe[1]);
    const QByteArray address = child > 0 ? readAddress(addressPipe[0], timeoutMs) : QByteArray();
    ::close(addressPipe[0]);
    if (address.isEmpty()) {
        if (child > 0) {
            ::kill(child, SIGTERM);
            ::waitpid(child, nullptr, 0);
        }
        return {};
    }
    accessibilityBusAddress() = accessibilityBus;
    return address;
}

void offerAccessibilityBus()
{
    static bool offered = false;
    if (offered || accessibilityBusAddress().isEmpty())
        return;
    offered = true;
    static QObject bus;
    new BusAdaptor(&bus);
    new StatusAdaptor(&bus);
    QDBusConnection session = QDBusConnection::sessionBus();
    session.registerObject(QStringLiteral("/org/a11y/bus"), &bus, QDBusConnection::ExportAdaptors);
    session.registerService(QStringLiteral("org.a11y.Bus"));
}

} // namespace platform

#include "ReaderSessionBus.moc"
