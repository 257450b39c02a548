// SPDX-License-Identifier: MIT
#include "Startup.h"

#include "platform/ApplicationTitle.h"
#include "platform/BusProbe.h"
#include "platform/x11/Connection.h"
#include "platform/x11/LostDisplay.h"

#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <errno.h>
#include <mutex>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>
#include <xcb/xcb.h>

namespace startup {

namespace {

const char *argumentAfter(int argc, char **argv, const char *option)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], option) == 0)
            return argv[i + 1];
    return nullptr;
}

QByteArray platformName(int argc, char **argv)
{
    if (const char *name = argumentAfter(argc, argv, "-platform"))
        return name;
    return qgetenv("QT_QPA_PLATFORM");
}

bool xDisplayReachable(const char *display)
{
    if (!display || !*display)
        return false;
    xcb_connection_t *connection = xcb_connect(display, nullptr);
    const bool reachable = !xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    return reachable;
}

// The Wayland display's socket as the client library finds it: WAYLAND_DISPLAY (default
// "wayland-0") as an absolute path, else in XDG_RUNTIME_DIR; empty when it cannot be named.
QByteArray waylandSocketPath()
{
    QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty())
        name = "wayland-0";
    if (name.startsWith('/'))
        return name;
    const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
    if (runtimeDir.isEmpty())
        return {};
    return runtimeDir + '/' + name;
}

bool waylandDisplayReachable()
{
    const QByteArray path = waylandSocketPath();
    sockaddr_un address = {};
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool reachable
        = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return reachable;
}

// The window system asked for, else X where an X display answers, else Wayland where
// WAYLAND_DISPLAY names a display that answers, else X, whose absence is then the failure.
QByteArray chooseWindowSystem(int argc, char **argv)
{
    if (QByteArray asked = platformName(argc, argv); !asked.isEmpty())
        return asked;
    QByteArray chosen = "xcb";
    // Without WAYLAND_DISPLAY there is nothing to try but X, which is then tried only once.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !argumentAfter(argc, argv, "-display")
        && !xDisplayReachable(std::getenv("DISPLAY")) && waylandDisplayReachable())
        chosen = "wayland";
    qputenv("QT_QPA_PLATFORM", chosen);
    return chosen;
}

QtMessageHandler defaultHandler = nullptr;

// What the toolkit says while it brings up its window system is held back until that has
// worked, so that a failure there ends with one line instead of the toolkit's several.
struct HeldMessage
{
    QString text; // as the toolkit said it
    QString formatted; // as it would have been printed
};
std::mutex heldMutex; // the toolkit's Wayland thread may speak while the main thread starts
bool holdingMessages = false;
QList<HeldMessage> heldMessages;

QString startFailureLine(const QString &cause)
{
    const QString title
        = platform::applicationTitle(QString::fromLocal8Bit(program_invocation_name));
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    return QStringLiteral("%1: cannot start the window system%2: %3")
        .arg(title,
             platform.isEmpty() ? QString()
                                : QStringLiteral(" \"%1\"").arg(QString::fromLocal8Bit(platform)),
             cause.section(u'\n', 0, 0).trimmed());
}

// The toolkit's words for a connection to the window system that broke, after which it ends the
// process at once with _exit(), so that nothing held would ever be printed.
bool endsTheProcess(const QString &message)
{
    return message.startsWith(QLatin1String("The Wayland connection"))
        || message.startsWith(QLatin1String("The X11 connection"));
}

void releaseHeldMessages()
{
    std::lock_guard lock(heldMutex);
    holdingMessages = false;
    for (const HeldMessage &message : std::exchange(heldMessages, {}))
        std::fprintf(stderr, "%s\n", qPrintable(message.formatted));
}
// A connection that the other end closes at once may be found broken only while the window is
// first shown, so the messages are held until the event loop has taken its first turn.
void releaseHeldMessagesOnceRunning()
{
    QTimer::singleShot(0, QCoreApplication::instance(), releaseHeldMessages);
}
// Runs once the application object has its window system.
Q_COREAPP_STARTUP_FUNCTION(releaseHeldMessagesOnceRunning)

// The toolkit ends the process with abort() on a fatal error, as when no platform plugin can be
// started; here that is one line on standard error and exit status 1, never a core dump. While
// starting, the line names the first thing the toolkit said, which is the cause (a display that
// cannot be opened, a platform that cannot be found); later, the fatal message's first line.
void exitOnFatal(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        platform::lostdisplay::endIfGone(type == QtFatalMsg
                                         || QByteArray(context.category).startsWith("qt.qpa"));
    std::unique_lock lock(heldMutex);
    if (type != QtFatalMsg) {
        if (holdingMessages && endsTheProcess(message)) {
            std::fprintf(stderr, "%s\n", qPrintable(startFailureLine(message)));
            std::fflush(stderr);
            heldMessages.clear();
            holdingMessages = false;
        } else if (holdingMessages) {
            if (heldMessages.size() < 100)
                heldMessages.append({message, qFormatLogMessage(type, context, message)});
        } else {
            lock.unlock();
            if (defaultHandler)
                defaultHandler(type, context, message);
            else
                std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
        }
        return;
    }
    const QString line = heldMessages.isEmpty() ? message.section(u'\n', 0, 0).trimmed()
                                                : startFailureLine(heldMessages.first().text);
    std::fprintf(stderr, "%s\n", qPrintable(line));
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

} // namespace

void prepareEnvironment()
{
    defaultHandler = qInstallMessageHandler(exitOnFatal);
    holdingMessages = !QCoreApplication::instance();

    // Writing to an X server that has gone away would end the program by SIGPIPE at whatever
    // moment it wrote; ignored, the write fails and the toolkit ends the program in order.
    std::signal(SIGPIPE, SIG_IGN);

    // The toolkit's own event loop rather than glib's, whose bookkeeping is a third of what an
    // idle tick costs. Nothing here needs glib: D-Bus and the file watcher run on either loop.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");

    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    for (const char *name :
         {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
          "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_USE_PHYSICAL_DPI"})
        qunsetenv(name);

    platform::setAsideSilentSessionBus();
}

QString displayProblem(int argc, char **argv)
{
    const QByteArray platform = chooseWindowSystem(argc, argv);
    // A list of window systems to try in turn is left to the toolkit.
    if (platform.contains(';'))
        return {};
    if (platform.startsWith("wayland")) {
        if (waylandDisplayReachable())
            return {};
        const QByteArray path = waylandSocketPath();
        if (path.isEmpty())
            return QStringLiteral("cannot open the Wayland display: XDG_RUNTIME_DIR is not set");
        return QStringLiteral("cannot open the Wayland display \"%1\"")
            .arg(QString::fromLocal8Bit(path));
    }
    if (!platform.startsWith("xcb"))
        return {};

    const char *display = argumentAfter(argc, argv, "-display");
    if (!display)
        display = std::getenv("DISPLAY");
    if (!display || !*display)
        return QStringLiteral("cannot open the display: DISPLAY is not set");

    if (xcb_connection_has_error(platform::x11::startupConnection(display)))
        return QStringLiteral("cannot open the display \"%1\"")
            .arg(QString::fromLocal8Bit(display));
    return {};
}

int reportStartupFailure(const QString &title, const QString &message)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(message));
    std::fflush(stderr);
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QMessageBox(QMessageBox::Critical, title, message, QMessageBox::Ok).exec();
    return EXIT_FAILURE;
}

} // namespace startup
