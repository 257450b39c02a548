// SPDX-License-Identifier: MIT
#include "BusProbe.h"

#include "HelperThreadSignals.h"
#include "ReaderSessionBus.h"
#include "platform/x11/Display.h"

#include <QFileInfo>

#include <dbus/dbus.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// An address of no transport libdbus knows: the toolkit's connection to it fails at once.
constexpr char sessionBusSetAside[] = "disabled:";

enum class Reach { Answered, Unreachable, Silent };

// The unix sockets of an address list. The other kinds are left out: a TCP host is looked up by
// name, which can wait on the network, and the others start a process or a daemon.
QByteArray unixEntriesOf(const QByteArray &address)
{
    QByteArrayList entries;
    for (const QByteArray &entry : address.split(';')) {
        if (entry.startsWith("unix:"))
            entries.append(entry);
    }
    return entries.join(';');
}

// Says hello on a connection of its own and waits for the reply until the deadline. The call is
// made by hand rather than by dbus_bus_register(), which holds a lock of the whole library while
// it waits: a bus that never answers would then hold up every other connection of the program,
// the toolkit's included. A private connection that no other thread uses may register so. The
// reply is read here rather than by dbus_connection_send_with_reply_and_block(), which waits for
// the log-on without a time limit.
Reach helloAnswered(DBusConnection *connection, Clock::time_point deadline)
{
    DBusMessage *hello = dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS,
                                                      DBUS_INTERFACE_DBUS, "Hello");
    dbus_uint32_t serial = 0;
    const bool sent = hello && dbus_connection_send(connection, hello, &serial);
    if (hello)
        dbus_message_unref(hello);
    if (!sent)
        return Reach::Unreachable;
    for (;;) {
        // A bus may greet with signals before the reply; only the reply counts.
        while (DBusMessage *message = dbus_connection_pop_message(connection)) {
            const bool reply = dbus_message_get_reply_serial(message) == serial;
            const bool returned = dbus_message_get_type(message) == DBUS_MESSAGE_TYPE_METHOD_RETURN;
            dbus_message_unref(message);
            if (reply)
                return returned ? Reach::Answered : Reach::Unreachable;
        }
        if (!dbus_connection_get_is_connected(connection))
            return Reach::Unreachable;
        const auto left
            = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return Reach::Silent;
        // Waits for the socket at most the time that remains; the log-on is carried on too.
        dbus_connection_read_write(connection, int(std::min<decltype(left)>(left, INT_MAX)));
    }
}

// Blocks until the deadline, and longer while the listener's backlog is full: libdbus connects a
// unix socket as a blocking one, which waits for room.
Reach reachOf(const QByteArray &sockets, Clock::time_point deadline)
{
    DBusError error;
    dbus_error_init(&error);
    DBusConnection *connection = dbus_connection_open_private(sockets.constData(), &error);
    dbus_error_free(&error);
    if (!connection)
        return Reach::Unreachable;
    const Reach reach = helloAnswered(connection, deadline);
    // A private connection is closed before its last reference goes.
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
    return reach;
}

} // namespace

// Owned by the asking thread and by those who wait, so that a thread left behind on a silent bus
// never writes to memory that is gone.
struct BusQuestion
{
    std::mutex mutex;
    std::condition_variable given;
    std::optional<Reach> reach;
    // Called once with the answer, under the mutex, unless cleared before.
    std::function<void(Reach)> tell;

    void answer(Reach found)
    {
        const std::lock_guard lock(mutex);
        reach = found;
        if (tell)
            tell(found);
        given.notify_all();
    }

    std::optional<Reach> answerBy(Clock::time_point deadline)
    {
        std::unique_lock lock(mutex);
        given.wait_until(lock, deadline, [this] { return reach.has_value(); });
        return reach;
    }
};

namespace {

// Asks the bus at the address in a thread of its own, which no one waits for beyond their own
// deadline. An address with no unix socket is answered at once, without a thread.
std::shared_ptr<BusQuestion> ask(const QByteArray &address, Clock::time_point deadline,
                                 std::function<void(Reach)> tell)
{
    auto question = std::make_shared<BusQuestion>();
    question->tell = std::move(tell);
    const QByteArray sockets = unixEntriesOf(address);
    if (sockets.isEmpty()) {
        question->answer(Reach::Unreachable);
        return question;
    }
    // Needed before libdbus is used from more than one thread; it may be called again.
    dbus_threads_init_default();
    try {
        std::thread([question, sockets, deadline] {
            // A socket's path may lie on a mount that stalls.
            leaveSignalsToTheWindowsThread();
            question->answer(reachOf(sockets, deadline));
        }).detach();
    } catch (const std::system_error &) {
        // A bus that cannot be asked without waiting is taken for one that would not answer.
        question->answer(Reach::Silent);
    }
    return question;
}

Clock::time_point deadlineIn(int timeoutMs)
{
    return Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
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

namespace {

// The session bus's question, from askSessionBus() to setAsideSilentSessionBus(); the window's
// thread alone asks and takes it, before the toolkit starts.
struct SessionBusAsked
{
    std::shared_ptr<BusQuestion> question;
    Clock::time_point deadline;
};

SessionBusAsked &sessionBusAsked()
{
    static SessionBusAsked asked;
    return asked;
}

} // namespace

void askSessionBus(int timeoutMs)
{
    SessionBusAsked &asked = sessionBusAsked();
    asked.deadline = deadlineIn(timeoutMs);
    asked.question = ask(sessionBusAddress(), asked.deadline, {});
}

QList<std::pair<QByteArray, QByteArray>> setAsideSilentSessionBus(int timeoutMs)
{
    SessionBusAsked &asked = sessionBusAsked();
    if (!asked.question)
        askSessionBus(timeoutMs);
    const std::shared_ptr<BusQuestion> question = std::exchange(asked.question, nullptr);
    // A bus that refuses at once keeps no one waiting; only one that accepts and stays silent
    // does. The thread that asks it is left to end when it can.
    if (question->answerBy(asked.deadline).value_or(Reach::Silent) == Reach::Silent)
        return {{"DBUS_SESSION_BUS_ADDRESS", sessionBusSetAside}};
    return {};
}

QList<std::pair<QByteArray, QByteArray>> setAsideMissingSessionBus(const QByteArray &xDisplay,
                                                                   int timeoutMs)
{
    if (!sessionBusAddress().isEmpty())
        return {};
    QList<std::pair<QByteArray, QByteArray>> settings
        = {{"DBUS_SESSION_BUS_ADDRESS", sessionBusSetAside}};
    if (!qEnvironmentVariableIsEmpty("AT_SPI_BUS_ADDRESS"))
        return settings;
    const QByteArray published = x11::publishedAccessibilityBus(xDisplay);
    if (published.isEmpty())
        return settings;
    // The bridge connects to it while the window is built, so a bus that never answers is left
    // alone, as the session bus is.
    const Clock::time_point deadline = deadlineIn(timeoutMs);
    if (ask(published, deadline, {})->answerBy(deadline) != Reach::Answered)
        return settings;
    // The toolkit's bridge registers with the readers only when a session bus tells it to.
    if (const QByteArray own = startReaderSessionBus(published); !own.isEmpty())
        return {{"DBUS_SESSION_BUS_ADDRESS", own}};
    settings.append({"AT_SPI_BUS_ADDRESS", published});
    return settings;
}

BusProbe::BusProbe(const QByteArray &address, int timeoutMs, QObject *parent)
    : QObject(parent)
{
    m_deadline.setSingleShot(true);
    // Precise, so that a bus is never called silent before its time is up.
    m_deadline.setTimerType(Qt::PreciseTimer);
    connect(&m_deadline, &QTimer::timeout, this, [this] { finish(false); });
    m_deadline.start(timeoutMs);
    m_question = ask(address, deadlineIn(timeoutMs), [this](Reach reach) {
        // In the asking thread, under the question's mutex, which the probe takes before it
        // stops listening or goes: so it is still there. Told once the caller can listen.
        QMetaObject::invokeMethod(
            this, [this, reach] { finish(reach == Reach::Answered); }, Qt::QueuedConnection);
    });
}

BusProbe::~BusProbe()
{
    stopListening();
}

void BusProbe::finish(bool reached)
{
    if (m_done)
        return;
    m_done = true;
    m_deadline.stop();
    // A late answer is dropped.
    stopListening();
    if (reached)
        emit answered();
    else
        emit silent();
}

void BusProbe::stopListening()
{
    const std::lock_guard lock(m_question->mutex);
    m_question->tell = nullptr;
}

} // namespace platform
