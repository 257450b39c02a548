// SPDX-License-Identifier: MIT
#include "BusProbe.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QSocketNotifier>

#include <systemd/sd-bus.h>

#include <cerrno>
#include <memory>
#include <poll.h>

namespace platform {

namespace {

// The unix sockets of an address list. The other kinds are left out: a TCP host is looked up by
// name, which can wait on the network, and the others start a process or enter a container.
QByteArray unixEntriesOf(const QByteArray &address)
{
    QByteArrayList entries;
    for (const QByteArray &entry : address.split(';')) {
        if (entry.startsWith("unix:"))
            entries.append(entry);
    }
    return entries.join(';');
}

struct BusUnref
{
    void operator()(sd_bus *bus) const { sd_bus_unref(bus); }
};
using BusPointer = std::unique_ptr<sd_bus, BusUnref>;

// A client connection to the bus at the address, begun: sd-bus connects its socket without
// blocking and queues the log-on and the hello, which sd_bus_process() then carries on. Null, with
// the error, when even that failed.
BusPointer startedBus(const QByteArray &address, int *error)
{
    const QByteArray sockets = unixEntriesOf(address);
    sd_bus *bus = nullptr;
    int result = sockets.isEmpty() ? -EINVAL : sd_bus_new(&bus);
    BusPointer started(bus);
    if (result >= 0)
        result = sd_bus_set_address(bus, sockets.constData());
    if (result >= 0)
        result = sd_bus_set_bus_client(bus, 1);
    if (result >= 0)
        result = sd_bus_start(bus);
    *error = result;
    return result >= 0 ? std::move(started) : nullptr;
}

enum class Progress { Answered, Refused, OutOfTurn, Pending };

// Does what can be done on the connection without waiting.
Progress progressOf(sd_bus *bus)
{
    for (;;) {
        const int processed = sd_bus_process(bus, nullptr);
        // sd-bus gives up with EIO on a bus whose first message is not the hello's reply (one
        // that greets with a signal and then says nothing, say); the toolkit's client would wait
        // for that reply as on a silent bus.
        if (processed == -EIO)
            return Progress::OutOfTurn;
        if (processed < 0)
            return Progress::Refused;
        // Ready once the log-on was accepted and the hello replied to.
        if (sd_bus_is_ready(bus) > 0)
            return Progress::Answered;
        if (sd_bus_is_open(bus) <= 0)
            return Progress::Refused;
        if (processed == 0)
            return Progress::Pending;
    }
}

enum class Reach { Unreachable, Answered, Silent };

Reach reach(const QByteArray &address, int timeoutMs)
{
    int error = 0;
    const BusPointer bus = startedBus(address, &error);
    // A listening socket whose backlog is full keeps a client that connects as the toolkit does
    // waiting just as a silent bus would.
    if (!bus)
        return error == -EAGAIN ? Reach::Silent : Reach::Unreachable;
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        switch (progressOf(bus.get())) {
        case Progress::Answered:
            return Reach::Answered;
        case Progress::Refused:
            return Reach::Unreachable;
        case Progress::OutOfTurn:
            return Reach::Silent;
        case Progress::Pending:
            break;
        }
        const qint64 remainingNs = deadline.remainingTimeNSecs();
        if (remainingNs <= 0)
            return Reach::Silent;
        // Waits for the socket at most the time that remains.
        const int waited = sd_bus_wait(bus.get(), uint64_t(remainingNs / 1000 + 1));
        if (waited < 0 && waited != -EINTR)
            return Reach::Unreachable;
    }
}

} // namespace

QByteArray systemBusAddress()
{
    const QByteArray address = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    return address.isEmpty() ? QByteArray("unix:path=/var/run/dbus/system_bus_socket") : address;
}

QByteArray sessionBusAddress()
{
    QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (address.isEmpty()) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (!runtime.isEmpty() && QFileInfo(QString::fromLocal8Bit(runtime + "/bus")).exists())
            address = "unix:path=" + runtime + "/bus";
    }
    return address;
}

void setAsideSilentSessionBus(int timeoutMs)
{
    // A bus that refuses at once keeps no one waiting; only one that accepts and stays silent does.
    if (reach(sessionBusAddress(), timeoutMs) == Reach::Silent)
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

BusProbe::BusProbe(const QByteArray &address, int timeoutMs, QObject *parent)
    : QObject(parent)
{
    m_deadline.setSingleShot(true);
    // Precise, so that a bus is never called silent before its time is up.
    m_deadline.setTimerType(Qt::PreciseTimer);
    connect(&m_deadline, &QTimer::timeout, this, [this] { finish(false); });
    int error = 0;
    m_bus = startedBus(address, &error).release();
    if (!m_bus) {
        // Told once the caller can listen.
        QTimer::singleShot(0, this, [this] { finish(false); });
        return;
    }
    m_deadline.start(timeoutMs);
    watch();
}

BusProbe::~BusProbe()
{
    release();
}

void BusProbe::proceed()
{
    switch (progressOf(m_bus)) {
    case Progress::Answered:
        finish(true);
        break;
    case Progress::Refused:
    case Progress::OutOfTurn:
        finish(false);
        break;
    case Progress::Pending:
        watch();
        break;
    }
}

// Listens on the connection's socket for what sd-bus waits for next.
void BusProbe::watch()
{
    const int fd = sd_bus_get_fd(m_bus);
    const int events = sd_bus_get_events(m_bus);
    if (fd < 0 || events < 0) {
        finish(false);
        return;
    }
    if (!m_readNotifier || m_readNotifier->socket() != fd) {
        // sd-bus moved on to another socket of the address list; the one watched is closed.
        for (QSocketNotifier *old : {m_readNotifier, m_writeNotifier}) {
            if (old) {
                old->setEnabled(false);
                old->deleteLater();
            }
        }
        m_readNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        m_writeNotifier = new QSocketNotifier(fd, QSocketNotifier::Write, this);
        connect(m_readNotifier, &QSocketNotifier::activated, this, &BusProbe::proceed);
        connect(m_writeNotifier, &QSocketNotifier::activated, this, &BusProbe::proceed);
    }
    m_readNotifier->setEnabled(events & POLLIN);
    m_writeNotifier->setEnabled(events & POLLOUT);
}

void BusProbe::finish(bool reached)
{
    if (m_done)
        return;
    m_done = true;
    m_deadline.stop();
    release();
    if (reached)
        emit answered();
    else
        emit silent();
}

void BusProbe::release()
{
    // The notifiers stop before sd-bus closes the socket they watch.
    for (QSocketNotifier *notifier : {m_readNotifier, m_writeNotifier}) {
        if (notifier)
            notifier->setEnabled(false);
    }
    sd_bus_unref(m_bus);
    m_bus = nullptr;
}

} // namespace platform
