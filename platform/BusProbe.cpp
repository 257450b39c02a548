// SPDX-License-Identifier: MIT
#include "BusProbe.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QtEndian>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

QByteArray unescaped(const QByteArray &value)
{
    return QByteArray::fromPercentEncoding(value);
}

void pad(QByteArray &bytes, int alignment)
{
    while (bytes.size() % alignment)
        bytes.append('\0');
}

void appendUint32(QByteArray &bytes, quint32 value)
{
    char raw[4];
    qToLittleEndian(value, raw);
    bytes.append(raw, 4);
}

// The message org.freedesktop.DBus.Hello, little-endian, serial 1.
QByteArray helloMessage()
{
    QByteArray fields;
    const auto field = [&fields](char code, char type, const QByteArray &value) {
        pad(fields, 8); // the array starts at offset 16, so its own offsets align alike
        fields.append(code);
        fields.append('\1');
        fields.append(type);
        fields.append('\0');
        appendUint32(fields, quint32(value.size()));
        fields.append(value);
        fields.append('\0');
    };
    field(1, 'o', "/org/freedesktop/DBus");
    field(6, 's', "org.freedesktop.DBus");
    field(2, 's', "org.freedesktop.DBus");
    field(3, 's', "Hello");
    QByteArray message("l\1\0\1", 4);
    appendUint32(message, 0);
    appendUint32(message, 1);
    appendUint32(message, quint32(fields.size()));
    message.append(fields);
    pad(message, 8);
    return message;
}

// A connected, non-blocking socket to the bus, or -1.
int connectTo(const BusSocket &socket)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const qsizetype offset = socket.abstract ? 1 : 0;
    if (socket.name.isEmpty() || offset + socket.name.size() >= qsizetype(sizeof address.sun_path))
        return -1;
    std::memcpy(address.sun_path + offset, socket.name.constData(), size_t(socket.name.size()));
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + socket.name.size()
                                       + (socket.abstract ? 0 : 1));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), length) != 0
        && errno != EINPROGRESS && errno != EAGAIN) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Sends what it can without blocking; false when the connection failed.
bool sendSome(int fd, QByteArray &unsent)
{
    while (!unsent.isEmpty()) {
        const ssize_t sent = ::send(fd, unsent.constData(), size_t(unsent.size()), MSG_NOSIGNAL);
        if (sent < 0)
            return errno == EAGAIN || errno == EINTR;
        unsent.remove(0, sent);
    }
    return true;
}

// Receives what there is; false when the connection ended or failed.
bool receiveSome(int fd, QByteArray &received)
{
    char buffer[512];
    for (;;) {
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got > 0) {
            // The log-on answer and the hello's reply are short; more is of no interest.
            if (received.size() < 4096)
                received.append(buffer, got);
            continue;
        }
        return got < 0 && (errno == EAGAIN || errno == EINTR);
    }
}

} // namespace

std::optional<BusSocket> busSocketOf(const QByteArray &address)
{
    for (const QByteArray &entry : address.split(';')) {
        const qsizetype colon = entry.indexOf(':');
        if (colon < 0 || entry.left(colon) != "unix")
            continue;
        for (const QByteArray &pair : entry.mid(colon + 1).split(',')) {
            const qsizetype equals = pair.indexOf('=');
            const QByteArray key = pair.left(equals);
            if (equals > 0 && (key == "path" || key == "abstract"))
                return BusSocket{unescaped(pair.mid(equals + 1)), key == "abstract"};
        }
    }
    return std::nullopt;
}

QByteArray busGreeting()
{
    const QByteArray uid = QByteArray::number(::getuid()).toHex();
    return QByteArray("\0AUTH EXTERNAL ", 15) + uid + "\r\nBEGIN\r\n" + helloMessage();
}

BusAnswer busAnswerIn(const QByteArray &received)
{
    const qsizetype lineEnd = received.indexOf("\r\n");
    if (lineEnd < 0)
        return received.size() > 4096 ? BusAnswer::Refused : BusAnswer::None;
    if (!received.startsWith("OK "))
        return BusAnswer::Refused;
    // Messages follow the log-on answer. The hello's reply, or an error in its place, is what the
    // toolkit waits for; a signal such as NameAcquired may come first and says nothing of it.
    qsizetype at = lineEnd + 2;
    while (received.size() - at >= 16) {
        const char *header = received.constData() + at;
        if (header[0] != 'l' && header[0] != 'B')
            return BusAnswer::Refused;
        const auto uint32At = [header](int offset) {
            return header[0] == 'l' ? qFromLittleEndian<quint32>(header + offset)
                                    : qFromBigEndian<quint32>(header + offset);
        };
        const int type = header[1];
        if (type == 2 || type == 3)
            return BusAnswer::Answered;
        const quint64 length = 16 + ((quint64(uint32At(12)) + 7) & ~quint64(7)) + uint32At(4);
        // Only short messages come before the reply; more than is kept cannot be looked through.
        if (length > 4096)
            return BusAnswer::Refused;
        at += qsizetype(length);
    }
    return BusAnswer::None;
}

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

namespace {

enum class Reach { Unreachable, Answered, Silent };

Reach reach(const QByteArray &address, int timeoutMs)
{
    const std::optional<BusSocket> socket = busSocketOf(address);
    const int fd = socket ? connectTo(*socket) : -1;
    if (fd < 0)
        return Reach::Unreachable;
    QDeadlineTimer deadline(timeoutMs);
    QByteArray unsent = busGreeting();
    QByteArray received;
    BusAnswer answer = BusAnswer::None;
    while (answer == BusAnswer::None && !deadline.hasExpired()) {
        pollfd waitFor = {fd, short(POLLIN | (unsent.isEmpty() ? 0 : POLLOUT)), 0};
        const int ready = ::poll(&waitFor, 1, int(qMax<qint64>(deadline.remainingTime(), 0)));
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        const bool open = sendSome(fd, unsent) && receiveSome(fd, received);
        answer = busAnswerIn(received);
        if (!open && answer == BusAnswer::None)
            answer = BusAnswer::Refused;
    }
    ::close(fd);
    switch (answer) {
    case BusAnswer::Answered:
        return Reach::Answered;
    case BusAnswer::Refused:
        return Reach::Unreachable;
    case BusAnswer::None:
        break;
    }
    return Reach::Silent;
}

} // namespace

bool busAnswers(const QByteArray &address, int timeoutMs)
{
    return reach(address, timeoutMs) == Reach::Answered;
}

void setAsideSilentSessionBus(int timeoutMs)
{
    // A bus that refuses at once keeps no one waiting; only one that accepts and stays silent does.
    if (reach(sessionBusAddress(), timeoutMs) == Reach::Silent)
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

BusProbe::BusProbe(const QByteArray &address, int timeoutMs, QObject *parent)
    : QObject(parent)
    , m_unsent(busGreeting())
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] { finish(false); });
    const std::optional<BusSocket> socket = busSocketOf(address);
    m_fd = socket ? connectTo(*socket) : -1;
    if (m_fd < 0) {
        // Told once the caller can listen.
        QTimer::singleShot(0, this, [this] { finish(false); });
        return;
    }
    m_readNotifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    m_writeNotifier = new QSocketNotifier(m_fd, QSocketNotifier::Write, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &BusProbe::readable);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &BusProbe::writable);
    m_deadline.start(timeoutMs);
}

BusProbe::~BusProbe()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void BusProbe::writable()
{
    if (!sendSome(m_fd, m_unsent))
        finish(false);
    else if (m_unsent.isEmpty())
        m_writeNotifier->setEnabled(false);
}

void BusProbe::readable()
{
    const bool open = receiveSome(m_fd, m_received);
    const BusAnswer answer = busAnswerIn(m_received);
    if (answer != BusAnswer::None)
        finish(answer == BusAnswer::Answered);
    else if (!open)
        finish(false);
}

void BusProbe::finish(bool reached)
{
    if (m_done)
        return;
    m_done = true;
    m_deadline.stop();
    if (m_readNotifier)
        m_readNotifier->setEnabled(false);
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(false);
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (reached)
        emit answered();
    else
        emit silent();
}

} // namespace platform
