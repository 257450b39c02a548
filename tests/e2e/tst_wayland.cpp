// SPDX-License-Identifier: MIT
// Wayland sessions: under a real compositor (weston, headless) and without an X display the
// program runs natively on Wayland, read from what it asks of the compositor (the client
// library's WAYLAND_DEBUG trace); with an X display it stays on X; and a Wayland start that
// cannot work ends with one line.
#include "tests/support/Program.h"
#include "tests/support/RuntimeDir.h"
#include "tests/support/Screen.h"
#include "xsession/Processes.h"
#include "xsession/XSession.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <pwd.h>
#include <unistd.h>

using namespace testsupport;

namespace {

const QString socketName = QStringLiteral("project1-test");
const QColor navyColor(0, 0, 128);

// Text in a title bar: more than the bar's own colour.
bool showsText(const QImage &bar)
{
    for (int y = 0; y < bar.height(); ++y)
        for (int x = 0; x < bar.width(); ++x)
            if (bar.pixel(x, y) != bar.pixel(0, 0))
                return true;
    return false;
}

// sway, the tiling compositor, headless and without input devices but the ones a test adds, in
// a runtime folder of its own. It will not run as root: as root it runs as nobody.
class Sway
{
public:
    ~Sway()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }

    bool start()
    {
        // A folder of its own, which sway's user can reach.
        if (!m_runtime.isValid())
            return false;
        m_folder = m_runtime.path();
        QFile config(m_folder + QStringLiteral("/config"));
        if (!config.open(QIODevice::WriteOnly))
            return false;
        config.write("output HEADLESS-1 resolution 1024x768\nxwayland disable\n");
        config.close();
        QStringList command{QStringLiteral("sway"), QStringLiteral("-c"), config.fileName()};
        if (::geteuid() == 0) {
            const passwd *nobody = ::getpwnam("nobody");
            if (!nobody || ::chown(qPrintable(m_folder), nobody->pw_uid, nobody->pw_gid) != 0)
                return false;
            command = QStringList{QStringLiteral("setpriv"),
                                  QStringLiteral("--reuid=%1").arg(nobody->pw_uid),
                                  QStringLiteral("--regid=%1").arg(nobody->pw_gid),
                                  QStringLiteral("--clear-groups")}
                + command;
        }
        m_process.setProcessEnvironment(
            environmentWith({{QStringLiteral("XDG_RUNTIME_DIR"), m_folder},
                             {QStringLiteral("HOME"), m_folder},
                             {QStringLiteral("WAYLAND_DISPLAY"), {}},
                             {QStringLiteral("DISPLAY"), {}},
                             {QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless")},
                             {QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1")},
                             {QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman")}}));
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(command.first(), command.mid(1));
        if (!m_process.waitForStarted())
            return false;
        return QTest::qWaitFor(
                   [&] {
                       return (!display().isEmpty() && !ipc().isEmpty())
                           || m_process.state() != QProcess::Running;
                   },
                   10000)
            && m_process.state() == QProcess::Running;
    }

    QString log() { return QString::fromLocal8Bit(m_process.readAll()); }

    // The compositor's socket by its whole path, which a client may name in WAYLAND_DISPLAY.
    QString display() const
    {
        const QStringList sockets
            = QDir(m_folder).entryList({QStringLiteral("wayland-?")}, QDir::System);
        return sockets.isEmpty() ? QString() : m_folder + u'/' + sockets.first();
    }

    QProcessEnvironment clientEnvironment() const
    {
        return environmentWith(
            {{QStringLiteral("WAYLAND_DISPLAY"), display()}, {QStringLiteral("DISPLAY"), {}}});
    }

    QString tree() const { return swaymsg({QStringLiteral("-t"), QStringLiteral("get_tree")}); }

    // The program's window in sway's tree; empty while it has none.
    QJsonObject window() const { return find(QJsonDocument::fromJson(tree().toUtf8()).object()); }

    // A command for the program's window, as a sway user would give it.
    bool command(const QString &what) const
    {
        return swaymsg({QStringLiteral("[app_id=\"org.project1.Project1\"] ") + what})
            .contains(QStringLiteral("\"success\": true"));
    }

private:
    QString ipc() const
    {
        const QStringList sockets
            = QDir(m_folder).entryList({QStringLiteral("sway-ipc.*.sock")}, QDir::System);
        return sockets.isEmpty() ? QString() : m_folder + u'/' + sockets.first();
    }

    QString swaymsg(const QStringList &arguments) const
    {
        return run(QStringList{QStringLiteral("env"), QStringLiteral("SWAYSOCK=") + ipc(),
                               QStringLiteral("swaymsg")}
                   + arguments);
    }

    static QJsonObject find(const QJsonObject &node)
    {
        if (node.value(QStringLiteral("app_id")).toString() == u"org.project1.Project1")
            return node;
        for (const char *children : {"nodes", "floating_nodes"})
            for (const QJsonValue &child : node.value(QLatin1String(children)).toArray())
                if (const QJsonObject found = find(child.toObject()); !found.isEmpty())
                    return found;
        return {};
    }

    RuntimeDir m_runtime;
    QString m_folder;
    QProcess m_process;
};

// Starts the program in the environment given, with the arguments given; false when it did not
// start.
bool startProgram(QProcess &program, const QProcessEnvironment &environment,
                  const QStringList &arguments = {})
{
    program.setProcessEnvironment(environment);
    program.start(Program::path(), arguments);
    return program.waitForStarted();
}

// SIGTERM, by the process id taken at the start, ends the program as always: at once, and with
// status 0.
void endsOnSigterm(QProcess &program, qint64 pid)
{
    QVERIFY(Program::signalWhileRunning(program, pid, SIGTERM));
    QVERIFY(program.waitForFinished(5000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

QRect rectOf(const QJsonValue &value)
{
    const QJsonObject rect = value.toObject();
    return QRect(rect.value(QStringLiteral("x")).toInt(), rect.value(QStringLiteral("y")).toInt(),
                 rect.value(QStringLiteral("width")).toInt(),
                 rect.value(QStringLiteral("height")).toInt());
}

} // namespace

class TestWayland : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_runtime.isValid());
        QVERIFY(startCompositor(m_compositor, socketName));
    }

    void cleanupTestCase()
    {
        m_compositor.terminate();
        m_compositor.waitForFinished(5000);
    }

    void runsNativelyWithoutAnXDisplay_data()
    {
        QTest::addColumn<QString>("display");
        QTest::newRow("DISPLAY unset") << QString();
        QTest::newRow("DISPLAY of no server") << QStringLiteral(":4711");
    }
    void runsNativelyWithoutAnXDisplay()
    {
        QFETCH(QString, display);
        QProcessEnvironment environment = waylandEnvironment();
        if (display.isNull())
            environment.remove(QStringLiteral("DISPLAY"));
        else
            environment.insert(QStringLiteral("DISPLAY"), display);
        environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
        QProcess program;
        QVERIFY(startProgram(program, environment));
        const qint64 pid = program.processId();

        // What the program asks of the compositor: its desktop entry's name as the app_id, the
        // clock as the toplevel's title, ticking, and a buffer drawn into the window. The trace
        // names an object interface@id up to libwayland 1.22, interface#id from 1.23 on.
        static const QRegularExpression clockTitle(QStringLiteral(
            "xdg_toplevel[@#]\\d+\\.set_title\\(\"( {15}[^\"]*\\d:\\d\\d[^\"]*)\"\\)"));
        static const QRegularExpression bufferAttached(QStringLiteral("\\.attach\\(wl_buffer[@#]"));
        QByteArray trace;
        QSet<QString> titles;
        const auto asked = [&] {
            trace += program.readAllStandardError();
            titles.clear();
            for (auto it = clockTitle.globalMatch(QString::fromUtf8(trace)); it.hasNext();)
                titles.insert(it.next().captured(1));
            return (trace.contains("set_app_id(\"org.project1.Project1\")")
                    && QString::fromUtf8(trace).contains(bufferAttached) && titles.size() >= 2)
                || program.state() != QProcess::Running;
        };
        QVERIFY2(QTest::qWaitFor(asked, 10000) && program.state() == QProcess::Running,
                 trace.right(2000).constData());
        QVERIFY(!trace.contains("xcb"));
        // The first title is already the clock's, and any before it blank: the toolkit's
        // stand-in, the application's name, is never seen.
        static const QRegularExpression anyTitle(
            QStringLiteral("xdg_toplevel@\\d+\\.set_title\\(\"([^\"]*)\"\\)"));
        for (auto it = anyTitle.globalMatch(QString::fromUtf8(trace)); it.hasNext();) {
            const QString title = it.next().captured(1);
            if (clockTitle.match(QStringLiteral("xdg_toplevel@1.set_title(\"%1\")").arg(title))
                    .hasMatch())
                break;
            QVERIFY2(title.trimmed().isEmpty(), qPrintable(title));
        }

        endsOnSigterm(program, pid);
    }

    void toplevelHasTheWindowsSizeAtEveryScale_data()
    {
        QTest::addColumn<int>("scale");
        QTest::newRow("scale 1") << 1;
        QTest::newRow("scale 2") << 2;
    }
    void toplevelHasTheWindowsSizeAtEveryScale()
    {
        // The compositor is told the fixed size as both the least and the most, so that a tiling
        // compositor floats the window and no edge offers a resize; in surface pixels, which are
        // the window's own at every scale.
        QFETCH(int, scale);
        QProcess scaled;
        QString socket = socketName;
        if (scale != 1) {
            socket = QStringLiteral("project1-scaled");
            QVERIFY(startCompositor(scaled, socket, {QStringLiteral("--scale=%1").arg(scale)}));
        }
        const auto stopScaled = qScopeGuard([&] {
            scaled.terminate();
            scaled.waitForFinished(5000);
        });
        QProcessEnvironment environment = waylandEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), socket);
        environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
        QProcess program;
        QVERIFY(startProgram(program, environment));
        const qint64 pid = program.processId();

        static const QRegularExpression sizes(
            QStringLiteral("xdg_toplevel[@#]\\d+\\.set_(min|max)_size\\((\\d+), (\\d+)\\)"));
        QByteArray trace;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         trace += program.readAllStandardError();
                         return trace.contains(".attach(wl_buffer")
                             || program.state() != QProcess::Running;
                     },
                     10000)
                     && program.state() == QProcess::Running,
                 trace.right(2000).constData());
        if (scale != 1)
            QVERIFY(trace.contains(QStringLiteral("set_buffer_scale(%1)").arg(scale).toLatin1()));
        // Where the compositor draws no frame and the toolkit draws its own (Qt 6.8 on weston),
        // the sizes are the window's geometry, which takes the frame in.
        static const QRegularExpression geometries(QStringLiteral(
            "xdg_surface[@#]\\d+\\.set_window_geometry\\(-?\\d+, -?\\d+, (\\d+), (\\d+)\\)"));
        QSize framed = designSize;
        for (auto it = geometries.globalMatch(QString::fromUtf8(trace)); it.hasNext();) {
            const QRegularExpressionMatch geometry = it.next();
            framed = QSize(geometry.captured(1).toInt(), geometry.captured(2).toInt());
        }
        QVERIFY2(framed.expandedTo(designSize) == framed,
                 qPrintable(QStringLiteral("%1 x %2").arg(framed.width()).arg(framed.height())));
        int told = 0;
        for (auto it = sizes.globalMatch(QString::fromUtf8(trace)); it.hasNext(); ++told) {
            const QRegularExpressionMatch match = it.next();
            const QSize size(match.captured(2).toInt(), match.captured(3).toInt());
            QVERIFY2(size == designSize || size == framed,
                     qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
        }
        QVERIFY2(told >= 2, trace.right(2000).constData());

        endsOnSigterm(program, pid);
    }

    void titleBarTicksWithClientSideDecorations()
    {
        // The toolkit draws the title bar itself here. Maximised, the bar is wide enough for
        // the whole time, so that it changes every second.
        QProcessEnvironment environment = waylandEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        QProcess program;
        QVERIFY(startProgram(program, environment, {QStringLiteral("-maximized")}));
        const qint64 pid = program.processId();

        // The bar is the strip above the navy client, between the icon and the buttons.
        const auto titleBar = [&](QImage *bar) {
            const QImage shot = screenshot();
            const QRect navy = boundsOf(shot, navyColor);
            if (navy.width() < 400 || navy.top() < titleBarHeight)
                return false;
            *bar = shot.copy(navy.left() + 100, navy.top() - titleBarHeight, navy.width() - 200,
                             titleBarHeight);
            return true;
        };
        QImage first;
        QVERIFY2(QTest::qWaitFor([&] { return titleBar(&first) && showsText(first); }, 10000),
                 "no title in the title bar");
        // A second or two later the bar shows another time.
        QImage later;
        QVERIFY2(QTest::qWaitFor([&] { return titleBar(&later) && later != first; }, 5000),
                 "the title bar does not tick");
        QVERIFY(showsText(later));

        endsOnSigterm(program, pid);
    }

    void showsAsTheLauncherAsked_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("shown");
        QTest::newRow("normal") << QStringList() << true;
        QTest::newRow("-iconic") << QStringList{QStringLiteral("-iconic")} << false;
    }
    void showsAsTheLauncherAsked()
    {
        // What a person sees: the navy client at its design size under the toolkit's own title
        // bar, which shows the start of the title (the design's fifteen spaces take most of the
        // bar); or, minimised, no window at all.
        QFETCH(QStringList, arguments);
        QFETCH(bool, shown);
        QProcessEnvironment environment = waylandEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
        QProcess program;
        QVERIFY(startProgram(program, environment, arguments));
        const qint64 pid = program.processId();

        // The navy client, and the bar above it between the icon and the buttons.
        const auto client = [&](QImage *bar) {
            const QImage shot = screenshot();
            const QRect navy = boundsOf(shot, navyColor);
            if (bar && navy.top() >= titleBarHeight && navy.width() > titleBarEnds)
                *bar = shot.copy(navy.left() + titleBarIcon, navy.top() - titleBarHeight,
                                 navy.width() - titleBarEnds, titleBarHeight);
            return navy;
        };
        QByteArray trace;
        const auto minimizedOnceDrawn = [&] {
            trace += program.readAllStandardError();
            const qsizetype drawn = trace.indexOf(".attach(wl_buffer");
            return drawn >= 0 && trace.indexOf(".set_minimized()", drawn) > drawn;
        };
        if (shown) {
            QImage bar;
            QVERIFY2(
                QTest::qWaitFor([&] { return client(&bar).size() == designSize && showsText(bar); },
                                10000),
                "no navy client of the design size under a title");
        } else {
            QVERIFY2(QTest::qWaitFor(minimizedOnceDrawn, 10000), trace.right(2000).constData());
            QVERIFY(QTest::qWaitFor([&] { return client(nullptr).isEmpty(); }, 5000));
        }

        endsOnSigterm(program, pid);
    }

    void compositorLostIsOneLine_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("ended") << SIGTERM;
        QTest::newRow("killed") << SIGKILL;
    }
    void compositorLostIsOneLine()
    {
        // The compositor goes while the window is up: one line of the program's own that names
        // the display, and status 1, as when the X server goes.
        QFETCH(int, signal);
        QProcess compositor;
        const QString socket = QStringLiteral("wl-0");
        QVERIFY(startCompositor(compositor, socket));
        QProcessEnvironment environment = waylandEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), socket);
        QProcess program;
        QVERIFY(startProgram(program, environment));
        // Running, with its window shown.
        const auto shown = [&] {
            return !boundsOf(screenshot(socket), navyColor).isEmpty();
        };
        QVERIFY2(QTest::qWaitFor(shown, 10000), "the window never showed");
        QCOMPARE(::kill(pid_t(compositor.processId()), signal), 0);
        QVERIFY(compositor.waitForFinished(5000));
        QTRY_VERIFY_WITH_TIMEOUT(program.state() == QProcess::NotRunning, 10000);
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        QCOMPARE(QString::fromLocal8Bit(program.readAllStandardError()),
                 QStringLiteral("Project1: lost the connection to the Wayland display \"wl-0\"\n"));
    }

    void floatsUnderATilingCompositor()
    {
        // sway tiles every window that may take another size, and floats one that may not, at
        // its own size.
        Sway sway;
        QVERIFY2(sway.start(), qPrintable(sway.log()));
        QProcess program;
        QVERIFY(startOn(program, sway, false));
        QJsonObject window;
        QVERIFY2(QTest::qWaitFor([&] {
                     window = sway.window();
                     return window.value(QStringLiteral("type")).toString() == u"floating_con";
                 }),
                 qPrintable(sway.tree()));
        QCOMPARE(rectOf(window.value(QStringLiteral("window_rect"))).size(), designSize);
        endsOnSigterm(program, program.processId());
    }

    void calendarNeverCoversTheField_data()
    {
        // The window's place on sway's 1024 x 768 output, and whether the toolkit's anchor, a
        // single point below the field's corner, lets the compositor's flip end there.
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<bool>("flipped");
        QTest::newRow("centre") << QPoint(410, 290) << false;
        QTest::newRow("near the bottom") << QPoint(410, 600) << true;
        QTest::newRow("bottom right") << QPoint(810, 600) << true;
    }
    void calendarNeverCoversTheField()
    {
        // Where the compositor puts the calendar, as it tells the program (xdg_popup.configure,
        // relative to the window): never over the field.
        QFETCH(QPoint, place);
        QFETCH(bool, flipped);
        Sway sway;
        QVERIFY2(sway.start(), qPrintable(sway.log()));
        QProcess program;
        QVERIFY(startOn(program, sway, true));
        QVERIFY2(QTest::qWaitFor([&] {
                     return sway.window().value(QStringLiteral("type")).toString()
                         == u"floating_con";
                 }),
                 qPrintable(sway.tree()));
        QVERIFY(sway.command(QStringLiteral("move position %1 %2").arg(place.x()).arg(place.y())));
        // F4 in the date field, which has the focus, from a keyboard of the compositor's own
        // that stays while the calendar opens.
        QProcess keyboard;
        keyboard.setProcessEnvironment(sway.clientEnvironment());
        keyboard.start(QStringLiteral("wtype"),
                       {QStringLiteral("-s"), QStringLiteral("500"), QStringLiteral("-k"),
                        QStringLiteral("F4"), QStringLiteral("-s"), QStringLiteral("3000")});
        QVERIFY(keyboard.waitForStarted());
        static const QRegularExpression configured(QStringLiteral(
            "xdg_popup[@#]\\d+\\.configure\\((-?\\d+), (-?\\d+), (\\d+), (\\d+)\\)"));
        QByteArray trace;
        QRegularExpressionMatch popup;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         trace += program.readAllStandardError();
                         popup = configured.match(QString::fromUtf8(trace));
                         return popup.hasMatch();
                     },
                     10000),
                 trace.right(2000).constData());
        const QRect calendar(popup.captured(1).toInt(), popup.captured(2).toInt(),
                             popup.captured(3).toInt(), popup.captured(4).toInt());
        const QRect field(3, 6, 198, 21);
        if (flipped)
            QEXPECT_FAIL("",
                         "the toolkit anchors a popup to one point, and has no public call "
                         "to give the compositor the field's rectangle",
                         Continue);
        QVERIFY2(
            !calendar.intersects(field),
            qPrintable(QStringLiteral("calendar at %1,%2").arg(calendar.x()).arg(calendar.y())));
        keyboard.kill();
        keyboard.waitForFinished(5000);
        endsOnSigterm(program, program.processId());
    }

    void staysOnXWhereAnXDisplayAnswers_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("DISPLAY") << "DISPLAY";
        QTest::newRow("-display, DISPLAY unset") << "-display";
        // The toolkit tries each platform of a list in turn.
        QTest::newRow("a list, Wayland first, of no compositor") << "list";
    }
    void staysOnXWhereAnXDisplayAnswers()
    {
        // A Wayland session with its X server, as XWayland gives: the X display is used, so
        // that the window is placed where it belongs, and the compositor is never spoken to.
        QFETCH(QString, how);
        QProcessEnvironment environment = waylandEnvironment();
        environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
        QStringList arguments;
        if (how == u"-display") {
            arguments << QStringLiteral("-display") << environment.value(QStringLiteral("DISPLAY"));
            environment.remove(QStringLiteral("DISPLAY"));
        } else if (how == u"list") {
            environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-none"));
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland;xcb"));
        }
        Program program(arguments, environment);
        QVERIFY(program.start());
        QCOMPARE(program.outerTopLeft(), QPoint(425, 250));
        QVERIFY(program.titleMatches(QStringLiteral("^ {15}\\S"), 3000));
        // Docks find its desktop entry by WM_CLASS's class, which the entry's StartupWMClass
        // names.
        QCOMPARE(program.property(QStringLiteral("WM_CLASS")),
                 QStringLiteral("\"Form1\", \"Project1\""));
        QVERIFY2(program.sendSignal(SIGTERM), "the program had ended");
        QCOMPARE(program.waitForExit(), 0);
        // Through a list the toolkit tries the compositor first, and finds none.
        if (how != u"list")
            QVERIFY(!program.standardError().contains(QStringLiteral("wl_display")));
    }

    void waylandStartFailureIsOneLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("waylandDisplay");
        const QStringList none;
        QTest::newRow("asked for, with a working X display and no compositor")
            << none << QStringLiteral("wayland") << QString();
        QTest::newRow("asked for, a display of no compositor")
            << none << QStringLiteral("wayland") << QStringLiteral("no-such-compositor");
        QTest::newRow("asked for on the command line")
            << QStringList{QStringLiteral("-platform"), QStringLiteral("wayland")} << QString()
            << QStringLiteral("no-such-compositor");
        QTest::newRow("a compositor that hangs up")
            << none << QStringLiteral("wayland") << QStringLiteral("hangs-up");
        QTest::newRow("a platform that does not exist")
            << none << QStringLiteral("no-such-platform") << QString();
    }
    void waylandStartFailureIsOneLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, platform);
        QFETCH(QString, waylandDisplay);
        // Accepts the connection and closes it at once.
        QLocalServer hangsUp;
        QVERIFY(hangsUp.listen(m_runtime.filePath(QStringLiteral("hangs-up"))));
        connect(&hangsUp, &QLocalServer::newConnection, &hangsUp, [&hangsUp] {
            while (QLocalSocket *client = hangsUp.nextPendingConnection()) {
                client->abort();
                client->deleteLater();
            }
        });

        QProcessEnvironment environment = waylandEnvironment();
        if (waylandDisplay.isEmpty())
            environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        else
            environment.insert(QStringLiteral("WAYLAND_DISPLAY"), waylandDisplay);
        if (!platform.isEmpty())
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        QProcess program;
        QVERIFY(startProgram(program, environment, arguments));
        QTRY_VERIFY_WITH_TIMEOUT(program.state() == QProcess::NotRunning, 10000);
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        const QStringList lines = QString::fromLocal8Bit(program.readAllStandardError())
                                      .split(u'\n', Qt::SkipEmptyParts);
        QVERIFY2(lines.size() == 1, qPrintable(lines.join(u'\n')));
        QVERIFY2(lines.first().startsWith(QStringLiteral("Project1: ")), qPrintable(lines.first()));
    }

    void failedChoiceNamesBothDisplays_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("xNamed");
        QTest::newRow("DISPLAY unset") << QString() << QStringLiteral("DISPLAY is not set");
        QTest::newRow("DISPLAY of no server")
            << QStringLiteral(":4711") << QStringLiteral("\":4711\"");
    }
    void failedChoiceNamesBothDisplays()
    {
        // Neither the X display nor the Wayland display answers: the one line says both.
        QFETCH(QString, display);
        QFETCH(QString, xNamed);
        QProcessEnvironment environment = waylandEnvironment();
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("no-such-compositor"));
        if (display.isNull())
            environment.remove(QStringLiteral("DISPLAY"));
        else
            environment.insert(QStringLiteral("DISPLAY"), display);
        QProcess program;
        QVERIFY(startProgram(program, environment));
        QTRY_VERIFY_WITH_TIMEOUT(program.state() == QProcess::NotRunning, 10000);
        QCOMPARE(program.exitCode(), 1);
        const QStringList lines = QString::fromLocal8Bit(program.readAllStandardError())
                                      .split(u'\n', Qt::SkipEmptyParts);
        QVERIFY2(lines.size() == 1, qPrintable(lines.join(u'\n')));
        QVERIFY2(lines.first().contains(xNamed), qPrintable(lines.first()));
        QVERIFY2(lines.first().contains(m_runtime.filePath(QStringLiteral("no-such-compositor"))),
                 qPrintable(lines.first()));
    }

private:
    // The session as a Wayland desktop has it, beside the test's own X display.
    QProcessEnvironment waylandEnvironment() const
    {
        return environmentWith({{QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path()},
                                {QStringLiteral("WAYLAND_DISPLAY"), socketName},
                                {QStringLiteral("QT_QPA_PLATFORM"), {}}});
    }

    // What the compositor shows, through its screenshooter.
    QImage screenshot(const QString &socket = socketName) const
    {
        QTemporaryDir folder;
        QProcess shooter;
        QProcessEnvironment environment = waylandEnvironment();
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), socket);
        shooter.setProcessEnvironment(environment);
        shooter.setWorkingDirectory(folder.path());
        shooter.start(QStringLiteral("weston-screenshooter"), {});
        if (!shooter.waitForFinished(10000) || shooter.exitCode() != 0)
            return {};
        const QStringList shots = QDir(folder.path()).entryList({QStringLiteral("*.png")});
        return shots.isEmpty() ? QImage() : QImage(folder.filePath(shots.first()));
    }

    // The program on sway, read from its trace where asked.
    bool startOn(QProcess &program, const Sway &sway, bool traced) const
    {
        QProcessEnvironment environment = waylandEnvironment();
        environment.insert(sway.clientEnvironment());
        environment.remove(QStringLiteral("DISPLAY"));
        if (traced)
            environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
        return startProgram(program, environment);
    }

    // A compositor of the test's own, headless and drawn in memory, so that its screenshooter,
    // which the debug protocol offers, shows what a person would see.
    bool startCompositor(QProcess &compositor, const QString &socket,
                         const QStringList &more = {}) const
    {
        compositor.setProcessEnvironment(
            environmentWith({{QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path()},
                             {QStringLiteral("WAYLAND_DISPLAY"), {}}}));
        compositor.setProcessChannelMode(QProcess::MergedChannels);
        compositor.start(QStringLiteral("weston"),
                         QStringList{QStringLiteral("--backend=headless-backend.so"),
                                     QStringLiteral("--use-pixman"), QStringLiteral("--debug"),
                                     QStringLiteral("--width=1024"), QStringLiteral("--height=768"),
                                     QStringLiteral("--socket=") + socket,
                                     QStringLiteral("--no-config"), QStringLiteral("--idle-time=0")}
                             + more);
        if (!compositor.waitForStarted())
            return false;
        const bool listening = QTest::qWaitFor(
            [&] {
                return QFileInfo(m_runtime.filePath(socket)).exists()
                    || compositor.state() != QProcess::Running;
            },
            10000);
        if (!listening || compositor.state() != QProcess::Running) {
            qWarning("%s", compositor.readAll().constData());
            return false;
        }
        return true;
    }

    // The toolkit's own title bar, as tall as it draws it here, and the room its icon and its
    // buttons take.
    static constexpr int titleBarHeight = 24;
    static constexpr int titleBarIcon = 32;
    static constexpr int titleBarEnds = titleBarIcon + 72;
    // The window's client at 96 dpi.
    static constexpr QSize designSize{204, 188};

    RuntimeDir m_runtime;
    QProcess m_compositor;
};

XSESSION_TEST_MAIN(TestWayland, 96)
#include "tst_wayland.moc"
