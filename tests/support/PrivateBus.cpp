// SPDX-License-Identifier: MIT
#include "PrivateBus.h"

#include <QFile>
#include <QTest>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

// The socket's address; false where the path is too long for one.
bool unixAddress(const QString &socket, sockaddr_un *address)
{
    const QByteArray path = QFile::encodeName(socket);
    *address = {};
    address->sun_family = AF_UNIX;
    // The path must leave room for a closing null: with Linux's 108 bytes, 107 fit and 108 do not.
    // The copy below leaves the null out, as the structure was zeroed above.
    if (size_t(path.size()) >= sizeof address->sun_path)
        return false;
    std::memcpy(address->sun_path, path.constData(), size_t(path.size()));
    return true;
}

// Tries one connection and drops it at once. A socket that is bound but does not listen yet
// refuses it, so success means that clients can connect.
bool connects(const QString &socket)
{
    sockaddr_un address;
    if (!unixAddress(socket, &address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool connected
        = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

} // namespace

PrivateBus::PrivateBus(bool repliesDenied)
{
    const QString socket = m_dir.filePath(QStringLiteral("system_bus_socket"));
    const QString config = m_dir.filePath(QStringLiteral("system.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return;
    // Both places are filled by one call to arg(), so a percent sign in the socket's path is not
    // taken for a place. With replies denied the second stays empty: replies may then be sent but
    // have no rule that lets them be received.
    file.write(
        QStringLiteral("<busconfig>\n"
                       "  <type>system</type>\n"
                       "  <listen>unix:path=%1</listen>\n"
                       "  <auth>EXTERNAL</auth>\n"
                       "  <policy context=\"default\">\n"
                       "    <allow user=\"*\"/>\n"
                       "    <allow own=\"*\"/>\n"
                       "    <allow send_type=\"method_call\"/>\n"
                       "    <allow send_type=\"signal\"/>\n"
                       "    <allow send_requested_reply=\"true\" send_type=\"method_return\"/>\n"
                       "    <allow send_requested_reply=\"true\" send_type=\"error\"/>\n"
                       "    <allow receive_type=\"method_call\"/>\n"
                       "    <allow receive_type=\"signal\"/>\n"
                       "%2"
                       "  </policy>\n"
                       "</busconfig>\n")
            .arg(socket,
                 repliesDenied ? QString()
                               : QStringLiteral("    <allow receive_type=\"method_return\"/>\n"
                                                "    <allow receive_type=\"error\"/>\n"))
            .toUtf8());
    // Closing writes out what is buffered; the daemon must find the whole file when it starts.
    file.close();
    // Built before the fork: in a program with threads, the child must not allocate, as another
    // thread may have held the allocator's lock at that moment.
    const QByteArray configArgument = "--config-file=" + QFile::encodeName(config);
    const pid_t child = ::fork();
    // The child asks for SIGTERM at its parent's death, a setting that outlives the exec, so the
    // daemon ends even when the test crashes and no destructor runs.
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execlp("dbus-daemon", "dbus-daemon", "--nofork", "--nopidfile",
                 configArgument.constData(), static_cast<char *>(nullptr));
        ::_exit(127);
    }
    if (child < 0)
        return;
    m_daemon = child;
    // Its socket is there once bound, and takes connections once it listens.
    bool ended = false;
    const bool listening = QTest::qWaitFor(
        [&] {
            if (connects(socket))
                return true;
            // Collects a daemon that ended early, for instance because exec failed, so that the
            // wait stops at once instead of running its five seconds.
            ended = ::waitpid(child, nullptr, WNOHANG) == child;
            return ended;
        },
        5000);
    if (!listening || ended) {
        m_daemon = -1;
        return;
    }
    // Set only here, so the address stays empty unless the bus has accepted a connection.
    m_address = QStringLiteral("unix:path=") + socket;
}

PrivateBus::~PrivateBus()
{
    // The guard matters beyond tidiness: kill() with -1 would signal every process it may. SIGKILL
    // also ends a daemon that pause() has stopped, which would not act on SIGTERM until continued.
    if (m_daemon <= 0)
        return;
    ::kill(m_daemon, SIGKILL);
    ::waitpid(m_daemon, nullptr, 0);
}

void PrivateBus::pause()
{
    if (m_daemon > 0)
        ::kill(m_daemon, SIGSTOP);
}

SilentSocket::SilentSocket()
{
    const QString path = m_dir.filePath(QStringLiteral("silent"));
    sockaddr_un address;
    if (!unixAddress(path, &address))
        return;
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Nothing calls accept(): the kernel completes connections into the backlog, and what clients
    // send stays unanswered. On failure the address stays empty and the destructor still closes
    // the descriptor.
    if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(m_fd, 64) != 0)
        return;
    m_address = QStringLiteral("unix:path=") + path;
}

SilentSocket::~SilentSocket()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace testsupport
