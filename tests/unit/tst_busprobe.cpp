// SPDX-License-Identifier: MIT
#include "platform/BusProbe.h"
#include "tests/support/PrivateBus.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace platform;

namespace {

// What stands at the other end of the address a row names.
enum class Peer {
    Answering, // a dbus-daemon of the test's own
    Greeting, // one whose policy lets no reply through, not even to the hello
    Stopped, // one stopped as by SIGSTOP
    Silent, // a socket that accepts and never speaks
    SilentAbstract, // the same in the abstract namespace
    Listening, // a socket that accepts, reads what it is told and never speaks
    HangingUp, // a socket that accepts and closes at once
    Full, // a socket whose backlog is full
    Deaf, // a socket file that nobody listens on any more
    None, // no socket at all
};

// A unix socket of the test's own that takes no part in D-Bus.
class TestSocket
{
public:
    explicit TestSocket(Peer peer)
    {
        const bool abstract = peer == Peer::SilentAbstract;
        // The abstract name is the folder's path, which no one else uses.
        const QByteArray name = QFile::encodeName(m_dir.filePath(QStringLiteral("socket")));
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const size_t offset = abstract ? 1 : 0;
        if (offset + size_t(name.size()) >= sizeof address.sun_path)
            return;
        std::memcpy(address.sun_path + offset, name.constData(), size_t(name.size()));
        const auto length
            = socklen_t(offsetof(sockaddr_un, sun_path) + offset + size_t(name.size()));
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), length) != 0
            || ::listen(m_fd, peer == Peer::Full ? 0 : 64) != 0)
            return;
        m_address = (abstract ? "unix:abstract=" : "unix:path=") + name;
        switch (peer) {
        case Peer::HangingUp:
            // Its own thread, so that a client that waits in this thread is answered all the same.
            m_acceptor = std::thread([fd = m_fd] {
                for (;;) {
                    const int client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
                    if (client >= 0)
                        ::close(client);
                    else if (errno != EINTR)
                        return;
                }
            });
            break;
        case Peer::Listening:
            m_acceptor = std::thread([this] {
                const int client = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
                m_client = client;
                char byte = 0;
                while (client >= 0 && ::read(client, &byte, 1) == 1)
                    m_heard = true;
            });
            break;
        case Peer::Full:
            // Connections that are never accepted, until the next one is refused for want of room.
            for (int i = 0; i < 64; ++i) {
                const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
                if (::connect(client, reinterpret_cast<sockaddr *>(&address), length) != 0) {
                    m_full = errno == EAGAIN;
                    ::close(client);
                    break;
                }
                m_clients.push_back(client);
            }
            break;
        case Peer::Deaf:
            ::close(m_fd);
            m_fd = -1;
            break;
        default:
            break;
        }
    }
    ~TestSocket()
    {
        if (m_fd >= 0)
            ::shutdown(m_fd, SHUT_RDWR); // ends a blocking accept
        if (m_client >= 0)
            ::shutdown(m_client, SHUT_RDWR); // ends a blocking read
        if (m_acceptor.joinable())
            m_acceptor.join();
        if (m_fd >= 0)
            ::close(m_fd);
        if (m_client >= 0)
            ::close(m_client);
        for (int client : m_clients)
            ::close(client);
    }
    TestSocket(const TestSocket &) = delete;
    TestSocket &operator=(const TestSocket &) = delete;

    QByteArray address() const { return m_address; }
    bool isFull() const { return m_full; }
    // Whether a client has said something.
    bool hasHeard() const { return m_heard; }

private:
    QTemporaryDir m_dir;
    QByteArray m_address;
    int m_fd = -1;
    std::thread m_acceptor;
    std::vector<int> m_clients;
    std::atomic<int> m_client = -1;
    std::atomic<bool> m_heard = false;
    bool m_full = false;
};

// The peer of a row, for as long as the row runs; its address, or nothing when it could not be
// made.
class PeerOfRow
{
public:
    explicit PeerOfRow(Peer peer)
    {
        switch (peer) {
        case Peer::Answering:
        case Peer::Greeting:
        case Peer::Stopped:
            m_bus = std::make_unique<testsupport::PrivateBus>(peer == Peer::Greeting);
            if (!m_bus->isRunning())
                return;
            if (peer == Peer::Stopped)
                m_bus->pause();
            m_address = m_bus->address().toLocal8Bit();
            break;
        case Peer::Silent:
            m_silent = std::make_unique<testsupport::SilentSocket>();
            m_address = m_silent->address().toLocal8Bit();
            break;
        case Peer::None:
            m_address = "unix:path=" + QFile::encodeName(m_dir.filePath(QStringLiteral("none")));
            break;
        default:
            m_socket = std::make_unique<TestSocket>(peer);
            if (peer != Peer::Full || m_socket->isFull())
                m_address = m_socket->address();
            break;
        }
    }

    QByteArray address() const { return m_address; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<testsupport::PrivateBus> m_bus;
    std::unique_ptr<testsupport::SilentSocket> m_silent;
    std::unique_ptr<TestSocket> m_socket;
    QByteArray m_address;
};

enum class Outcome { Answered, SilentAtOnce, SilentAtDeadline };

// How long a row waits for an outcome that is to come at once. Such a probe is given a deadline
// far beyond that, so that one that waits for its deadline fails the row.
constexpr int promptMs = 10000;
constexpr int longDeadlineMs = 60000;
constexpr int shortDeadlineMs = 300;

} // namespace

class TestBusProbe : public QObject
{
    Q_OBJECT

private slots:
    void probe_data()
    {
        QTest::addColumn<Peer>("peer");
        // What the address is made of: %1 stands for the peer's own address.
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<Outcome>("outcome");
        QTest::newRow("an answering bus")
            << Peer::Answering << QByteArray("%1") << Outcome::Answered;
        QTest::newRow("an answering bus after a missing one")
            << Peer::Answering << QByteArray("unix:path=/nonexistent/bus;%1") << Outcome::Answered;
        QTest::newRow("an answering bus after a TCP one")
            << Peer::Answering << QByteArray("tcp:host=localhost,port=1;%1") << Outcome::Answered;
        // Only the hello's reply counts, not the greeting before it.
        QTest::newRow("a bus that greets and never replies")
            << Peer::Greeting << QByteArray("%1") << Outcome::SilentAtDeadline;
        QTest::newRow("a stopped daemon")
            << Peer::Stopped << QByteArray("%1") << Outcome::SilentAtDeadline;
        QTest::newRow("a socket that accepts and never speaks")
            << Peer::Silent << QByteArray("%1") << Outcome::SilentAtDeadline;
        QTest::newRow("an abstract socket that never speaks")
            << Peer::SilentAbstract << QByteArray("%1") << Outcome::SilentAtDeadline;
        QTest::newRow("a socket that hangs up")
            << Peer::HangingUp << QByteArray("%1") << Outcome::SilentAtOnce;
        // The client connects as the toolkit's does, waiting for room.
        QTest::newRow("a socket whose backlog is full")
            << Peer::Full << QByteArray("%1") << Outcome::SilentAtDeadline;
        QTest::newRow("a socket nobody listens on")
            << Peer::Deaf << QByteArray("%1") << Outcome::SilentAtOnce;
        QTest::newRow("no socket") << Peer::None << QByteArray("%1") << Outcome::SilentAtOnce;
        QTest::newRow("no abstract socket")
            << Peer::None << QByteArray("unix:abstract=/nonexistent") << Outcome::SilentAtOnce;
        QTest::newRow("no unix path")
            << Peer::None << QByteArray("tcp:host=localhost,port=1") << Outcome::SilentAtOnce;
        QTest::newRow("set aside")
            << Peer::None << QByteArray("disabled:") << Outcome::SilentAtOnce;
        QTest::newRow("no address") << Peer::None << QByteArray() << Outcome::SilentAtOnce;
        QTest::newRow("garbage") << Peer::None << QByteArray(";;unix:=,=;")
                                 << Outcome::SilentAtOnce;
    }
    void probe()
    {
        QFETCH(Peer, peer);
        QFETCH(QByteArray, address);
        QFETCH(Outcome, outcome);
        const PeerOfRow other(peer);
        QVERIFY2(!other.address().isEmpty(), "the peer could not be made (is dbus-daemon there?)");
        address.replace("%1", other.address());
        const int deadlineMs
            = outcome == Outcome::SilentAtDeadline ? shortDeadlineMs : longDeadlineMs;

        QElapsedTimer elapsed;
        elapsed.start();
        BusProbe probe(address, deadlineMs);
        QSignalSpy answered(&probe, &BusProbe::answered);
        QSignalSpy silent(&probe, &BusProbe::silent);
        // Never told before the caller can listen.
        QCOMPARE(answered.count() + silent.count(), 0);
        const int waitMs = outcome == Outcome::SilentAtDeadline ? promptMs + deadlineMs : promptMs;
        QTRY_COMPARE_WITH_TIMEOUT(answered.count() + silent.count(), 1, waitMs);
        QCOMPARE(answered.count(), outcome == Outcome::Answered ? 1 : 0);
        if (outcome == Outcome::SilentAtDeadline)
            QVERIFY(elapsed.nsecsElapsed() >= qint64(deadlineMs) * 1000000);
    }

    // A probe that waits on a silent bus holds none of the D-Bus library's locks that the
    // toolkit's own connections need: dbus_bus_register(), for one, holds a lock of the whole
    // library until the hello's reply.
    void othersConnectWhileWaiting()
    {
        const TestSocket silentPeer(Peer::Listening);
        QVERIFY(!silentPeer.address().isEmpty());
        const PeerOfRow answering(Peer::Answering);
        QVERIFY2(!answering.address().isEmpty(),
                 "the peer could not be made (is dbus-daemon there?)");
        BusProbe probe(silentPeer.address(), longDeadlineMs);
        QSignalSpy answered(&probe, &BusProbe::answered);
        QSignalSpy silent(&probe, &BusProbe::silent);
        // The probe has begun its log-on, and waits.
        QTRY_VERIFY_WITH_TIMEOUT(silentPeer.hasHeard(), promptMs);

        // In a thread of the test's own, which such a lock would hold up as long as the probe
        // waits.
        enum Connection { Pending, Connected, Failed };
        const auto connection = std::make_shared<std::atomic<int>>(Pending);
        const QString address = QString::fromLocal8Bit(answering.address());
        std::thread([connection, address] {
            const bool connected
                = QDBusConnection::connectToBus(address, QStringLiteral("other")).isConnected();
            *connection = connected ? Connected : Failed;
        }).detach();
        QTRY_VERIFY_WITH_TIMEOUT(*connection != Pending, promptMs);
        QDBusConnection::disconnectFromBus(QStringLiteral("other"));
        QCOMPARE(*connection, Connected);
        QCOMPARE(answered.count() + silent.count(), 0);
    }

    void setAside_data()
    {
        QTest::addColumn<Peer>("peer");
        QTest::addColumn<bool>("setAside");
        QTest::newRow("an answering bus") << Peer::Answering << false;
        // The toolkit's client waits for the hello's reply after the greeting.
        QTest::newRow("a bus that greets and never replies") << Peer::Greeting << true;
        QTest::newRow("a stopped daemon") << Peer::Stopped << true;
        QTest::newRow("a socket that accepts and never speaks") << Peer::Silent << true;
        QTest::newRow("an abstract socket that never speaks") << Peer::SilentAbstract << true;
        // A client that connects as the toolkit does waits for room.
        QTest::newRow("a socket whose backlog is full") << Peer::Full << true;
        // These keep no one waiting.
        QTest::newRow("a socket that hangs up") << Peer::HangingUp << false;
        QTest::newRow("a socket nobody listens on") << Peer::Deaf << false;
        QTest::newRow("no socket") << Peer::None << false;
    }
    void setAside()
    {
        QFETCH(Peer, peer);
        QFETCH(bool, setAside);
        const PeerOfRow other(peer);
        QVERIFY2(!other.address().isEmpty(), "the peer could not be made (is dbus-daemon there?)");
        const QByteArray before = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", other.address());
        // Long enough for the answering bus to answer on a busy machine; a silent one is given
        // the same, and still set aside.
        const QList<std::pair<QByteArray, QByteArray>> settings
            = setAsideSilentSessionBus(setAside ? shortDeadlineMs : promptMs);
        qputenv("DBUS_SESSION_BUS_ADDRESS", before);
        using Settings = QList<std::pair<QByteArray, QByteArray>>;
        const Settings expected
            = setAside ? Settings{{"DBUS_SESSION_BUS_ADDRESS", "disabled:"}} : Settings{};
        QCOMPARE(settings, expected);
    }

    void sessionBusAddress_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<bool>("runtimeBus");
        QTest::addColumn<QByteArray>("address");
        QTest::newRow("the variable")
            << QByteArray("unix:path=/tmp/b") << true << QByteArray("unix:path=/tmp/b");
        QTest::newRow("the runtime folder's bus") << QByteArray() << true << QByteArray("runtime");
        QTest::newRow("none") << QByteArray() << false << QByteArray();
    }
    void sessionBusAddress()
    {
        QFETCH(QByteArray, variable);
        QFETCH(bool, runtimeBus);
        QFETCH(QByteArray, address);
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        const QByteArray bus = QFile::encodeName(runtime.filePath(QStringLiteral("bus")));
        if (runtimeBus) {
            QFile file(QFile::decodeName(bus));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        if (address == "runtime")
            address = "unix:path=" + bus;
        const QByteArray variableBefore = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
        qputenv("DBUS_SESSION_BUS_ADDRESS", variable);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        const QByteArray found = platform::sessionBusAddress();
        qputenv("DBUS_SESSION_BUS_ADDRESS", variableBefore);
        qputenv("XDG_RUNTIME_DIR", runtimeBefore);
        QCOMPARE(found, address);
    }
};

QTEST_GUILESS_MAIN(TestBusProbe)
#include "tst_busprobe.moc"
