// SPDX-License-Identifier: MIT
#include "XSession.h"

#include "Processes.h"

// Qt Test's waiting, which QtCore holds: the xsession command links no Qt Test.
#include <QtCore/qtestsupport_core.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace testsupport {

namespace {

// Starts the command in a process group of its own, with nothing on its standard streams but the
// output given. The arguments are made before the fork: a test has threads, and the child of a
// process with threads may only make async-signal-safe calls.
pid_t spawn(const QStringList &command, int output = -1)
{
    std::vector<QByteArray> bytes;
    for (const QString &part : command)
        bytes.push_back(part.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &part : bytes)
        argv.push_back(part.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Even when the test itself dies, nothing it started outlives it.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        ::setpgid(0, 0);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 2);
        ::dup2(output >= 0 ? output : null, 1);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

// Ends the process and its group: a window manager may have started a session bus of its own.
void stop(pid_t &pid)
{
    if (pid <= 0)
        return;
    ::kill(-pid, SIGTERM);
    if (!QTest::qWaitFor([pid] { return ::waitpid(pid, nullptr, WNOHANG) != 0; }, 3000)) {
        ::kill(-pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    ::kill(-pid, SIGKILL);
    pid = -1;
}

// The frames' themes, pinned in the session's own configuration to those each window manager
// ships itself, so that the frames (and the grips the tests drag) are the same on every machine,
// whatever desktop's packages set as the default: marco, metacity and mutter read GSettings, here
// from a key file of the session's own; xfwm4 reads xfconf.
void pinThemes(const QString &configHome)
{
    QDir(configHome).mkpath(QStringLiteral("glib-2.0/settings"));
    QFile keyfile(configHome + QStringLiteral("/glib-2.0/settings/keyfile"));
    if (keyfile.open(QIODevice::WriteOnly))
        keyfile.write("[org/mate/marco/general]\n"
                      "theme='Atlanta'\n"
                      "[org/gnome/metacity/theme]\n"
                      "type='gtk'\n"
                      "[org/gnome/desktop/interface]\n"
                      "gtk-theme='Adwaita'\n");
    const QString xfconf = QStringLiteral("/xfce4/xfconf/xfce-perchannel-xml");
    QDir(configHome).mkpath(xfconf.mid(1));
    QFile xfwm4(configHome + xfconf + QStringLiteral("/xfwm4.xml"));
    if (xfwm4.open(QIODevice::WriteOnly))
        xfwm4.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<channel name=\"xfwm4\" version=\"1.0\">\n"
                    "  <property name=\"general\" type=\"empty\">\n"
                    "    <property name=\"theme\" type=\"string\" value=\"Default\"/>\n"
                    "  </property>\n"
                    "</channel>\n");
}

// How each window manager starts on a bare X server, with the home folder given. Those of the
// desktops that keep their settings on the session bus get a bus of their own; kwin draws no frames
// without compositing unless told.
QStringList windowManagerCommand(const QString &name, const QString &home)
{
    const QStringList environment = {QStringLiteral("env"), QStringLiteral("HOME=") + home};
    const QStringList bus = {QStringLiteral("dbus-run-session"), QStringLiteral("--")};
    if (name == u"openbox")
        return environment + QStringList{QStringLiteral("openbox"), QStringLiteral("--sm-disable")};
    if (name == u"fluxbox" || name == u"icewm")
        return environment + QStringList{name};
    const QStringList keyfile = {QStringLiteral("GSETTINGS_BACKEND=keyfile")};
    if (name == u"xfwm4")
        return environment + bus + QStringList{name};
    if (name == u"marco" || name == u"metacity")
        return environment + keyfile + bus + QStringList{name};
    if (name == u"kwin")
        return environment + QStringList{QStringLiteral("KWIN_COMPOSE=N")} + bus
            + QStringList{QStringLiteral("kwin_x11")};
    if (name == u"mutter")
        return environment + keyfile + bus
            + QStringList{QStringLiteral("mutter"), QStringLiteral("--x11"),
                          QStringLiteral("--replace")};
    return {};
}

// Whether a window manager holds the display's screen (the one its name picks, ":1.1" the second)
// and has set the root window's property: some client has selected the root window's substructure
// redirection, which only one can hold, so that a window mapped from now on is framed. Read from
// the root window, so that the check itself takes nothing.
bool holdsTheScreenWith(const QString &display, const char *property)
{
    int screenNumber = 0;
    xcb_connection_t *c = xcb_connect(display.toLatin1().constData(), &screenNumber);
    bool held = false;
    if (!xcb_connection_has_error(c)) {
        xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(c));
        for (int i = 0; i < screenNumber && screen.rem; ++i)
            xcb_screen_next(&screen);
        const xcb_window_t root = screen.rem ? screen.data->root : XCB_WINDOW_NONE;
        xcb_get_window_attributes_reply_t *attributes
            = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), nullptr);
        xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 1, uint16_t(std::strlen(property)), property), nullptr);
        xcb_get_property_reply_t *value = atom && atom->atom != XCB_ATOM_NONE
            ? xcb_get_property_reply(
                c, xcb_get_property(c, 0, root, atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1),
                nullptr)
            : nullptr;
        held = attributes && (attributes->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT)
            && value && value->type != XCB_ATOM_NONE;
        std::free(value);
        std::free(atom);
        std::free(attributes);
    }
    xcb_disconnect(c);
    return held;
}

// fluxbox's first start finds no program to set its style's wallpaper with and says so in a box in
// the middle of the screen, over the windows under test; a person would close it.
void dismissWallpaperComplaint()
{
    QString box;
    if (QTest::qWaitFor(
            [&box] {
                box = run({QStringLiteral("xdotool"), QStringLiteral("search"),
                           QStringLiteral("--name"), QStringLiteral("^xmessage$")})
                          .section(u'\n', 0, 0)
                          .trimmed();
                return !box.isEmpty();
            },
            3000))
        run({QStringLiteral("xdotool"), QStringLiteral("windowkill"), box});
}

// Xvfb refuses a display number whose lock file (/tmp/.X<n>-lock) names a live process. A server
// killed with SIGKILL leaves its lock behind, and the process id in it may since have been given
// to another process: a lock is stale unless its process is a server of that display.
void removeStaleLock(const QStringList &arguments)
{
    static const QRegularExpression number(QStringLiteral("^:(\\d+)$"));
    const auto match
        = arguments.isEmpty() ? QRegularExpressionMatch() : number.match(arguments.front());
    if (!match.hasMatch())
        return;
    const QString lock = QStringLiteral("/tmp/.X%1-lock").arg(match.captured(1));
    QFile file(lock);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray pid = file.readAll().trimmed();
    file.close();
    QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(QString::fromLatin1(pid)));
    const QList<QByteArray> words = commandLine.open(QIODevice::ReadOnly)
        ? commandLine.readAll().split('\0')
        : QList<QByteArray>();
    if (!words.contains(arguments.front().toLatin1()))
        QFile::remove(lock);
}

} // namespace

pid_t XSession::startServer(const QStringList &arguments, QString *display)
{
    removeStaleLock(arguments);
    // Xvfb picks a free display and writes its number down the pipe once it accepts clients.
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return -1;
    const pid_t child = spawn(QStringList{QStringLiteral("Xvfb"), QStringLiteral("-displayfd"),
                                          QStringLiteral("1"), QStringLiteral("-noreset"),
                                          QStringLiteral("-nolisten"), QStringLiteral("tcp")}
                                  + arguments,
                              pipeFds[1]);
    ::close(pipeFds[1]);
    if (child < 0) {
        ::close(pipeFds[0]);
        return -1;
    }
    QByteArray number;
    char c;
    while (::read(pipeFds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(pipeFds[0]);
    if (number.isEmpty()) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        return -1;
    }
    *display = QStringLiteral(":") + QString::fromLatin1(number);
    return child;
}

XSession::XSession(const Options &options)
{
    const QString screen
        = QStringLiteral("%1x%2x24").arg(options.screen.width()).arg(options.screen.height());
    m_server = startServer({QStringLiteral("-dpi"), QString::number(options.dpi),
                            QStringLiteral("-screen"), QStringLiteral("0"), screen},
                           &m_display);
    if (m_server < 0)
        qFatal("XSession: Xvfb did not start");
    qputenv("DISPLAY", m_display.toLatin1());
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("QT_QPA_PLATFORM");
    qputenv("XDG_SESSION_TYPE", "x11");
    qputenv("XDG_CONFIG_HOME", m_configHome.path().toLocal8Bit());

    setDpi(options.dpi);
    pinThemes(m_configHome.path());
    const QStringList command = windowManagerCommand(options.windowManager, m_configHome.path());
    if (command.isEmpty())
        qFatal("XSession: no such window manager: %s", qPrintable(options.windowManager));
    m_windowManager = spawn(command);
    if (!waitForWindowManager(m_display, options.windowManager))
        qFatal("XSession: %s did not start", qPrintable(options.windowManager));
    if (options.windowManager == u"fluxbox")
        dismissWallpaperComplaint();
}

bool XSession::waitForWindowManager(const QString &display, const QString &windowManager,
                                    int timeoutMs)
{
    // A window mapped before the window manager holds the screen may never be framed; and openbox
    // names itself on the root window first and lists its clients once it manages windows.
    const char *ready
        = windowManager == u"openbox" ? "_NET_CLIENT_LIST" : "_NET_SUPPORTING_WM_CHECK";
    return QTest::qWaitFor([&] { return holdsTheScreenWith(display, ready); }, timeoutMs);
}

XSession::~XSession()
{
    stop(m_windowManager);
    stop(m_server);
}

void XSession::setDpi(int dpi)
{
    runWithInput({QStringLiteral("xrdb"), QStringLiteral("-nocpp"), QStringLiteral("-merge")},
                 "Xft.dpi: " + QByteArray::number(dpi) + '\n');
}

} // namespace testsupport
