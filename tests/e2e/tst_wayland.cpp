// SPDX-License-Identifier: MIT
// Wayland sessions: under a real compositor (weston, headless) and without an X display the
// program runs natively on Wayland, read from what it asks of the compositor (the client
// library's WAYLAND_DEBUG trace); with an X display it stays on X; and a Wayland start that
// cannot work ends with one line.
#include "tests/support/Program.h"
#include "xsession/Processes.h"
#include "xsession/XSession.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace testsupport;

namespace {

const QString socketName = QStringLiteral("project1-test");

} // namespace

class TestWayland : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_runtime.isValid());
        QVERIFY(QFile::setPermissions(m_runtime.path(),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                          | QFileDevice::ExeOwner));
        m_compositor.setProcessEnvironment(
            environmentWith({{QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path()},
                             {QStringLiteral("WAYLAND_DISPLAY"), {}}}));
        m_compositor.setProcessChannelMode(QProcess::MergedChannels);
        // Drawn in memory, so that its screenshooter, which the debug protocol offers, shows
        // what a person would see.
        m_compositor.start(QStringLiteral("weston"),
                           {QStringLiteral("--backend=headless-backend.so"),
                            QStringLiteral("--use-pixman"), QStringLiteral("--debug"),
                            QStringLiteral("--width=1024"), QStringLiteral("--height=768"),
                            QStringLiteral("--socket=") + socketName, QStringLiteral("--no-config"),
                            QStringLiteral("--idle-time=0")});
        QVERIFY(m_compositor.waitForStarted());
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         return QFileInfo(m_runtime.filePath(socketName)).exists()
                             || m_compositor.state() != QProcess::Running;
                     },
                     10000)
                     && m_compositor.state() == QProcess::Running,
                 m_compositor.readAll().constData());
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
        program.setProcessEnvironment(environment);
        program.start(Program::path(), {});
        QVERIFY(program.waitForStarted());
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

        QVERIFY(Program::signalWhileRunning(program, pid, SIGTERM));
        QVERIFY(program.waitForFinished(5000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    void titleBarTicksWithClientSideDecorations()
    {
        // The toolkit draws the title bar itself here. Maximised, the bar is wide enough for
        // the whole time, so that it changes every second.
        QProcessEnvironment environment = waylandEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(Program::path(), {QStringLiteral("-maximized")});
        QVERIFY(program.waitForStarted());
        const qint64 pid = program.processId();

        // The bar is the strip above the navy client, between the icon and the buttons.
        const auto titleBar = [&](QImage *bar) {
            const QImage shot = screenshot();
            QRect navy;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); x += 4)
                    if (shot.pixel(x, y) == qRgb(0, 0, 128))
                        navy |= QRect(x, y, 1, 1);
            if (navy.width() < 400 || navy.top() < titleBarHeight)
                return false;
            *bar = shot.copy(navy.left() + 100, navy.top() - titleBarHeight, navy.width() - 200,
                             titleBarHeight);
            return true;
        };
        // Text: more than the bar's own colour.
        const auto showsText = [](const QImage &bar) {
            for (int y = 0; y < bar.height(); ++y)
                for (int x = 0; x < bar.width(); ++x)
                    if (bar.pixel(x, y) != bar.pixel(0, 0))
                        return true;
            return false;
        };
        QImage first;
        QVERIFY2(QTest::qWaitFor([&] { return titleBar(&first) && showsText(first); }, 10000),
                 "no title in the title bar");
        // A second or two later the bar shows another time.
        QImage later;
        QVERIFY2(QTest::qWaitFor([&] { return titleBar(&later) && later != first; }, 5000),
                 "the title bar does not tick");
        QVERIFY(showsText(later));

        QVERIFY(Program::signalWhileRunning(program, pid, SIGTERM));
        QVERIFY(program.waitForFinished(5000));
        QCOMPARE(program.exitCode(), 0);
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
        program.setProcessEnvironment(environment);
        program.start(Program::path(), arguments);
        QVERIFY(program.waitForStarted());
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
        program.setProcessEnvironment(environment);
        program.start(Program::path(), {});
        QVERIFY(program.waitForStarted());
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
    QImage screenshot() const
    {
        QTemporaryDir folder;
        QProcess shooter;
        shooter.setProcessEnvironment(waylandEnvironment());
        shooter.setWorkingDirectory(folder.path());
        shooter.start(QStringLiteral("weston-screenshooter"), {});
        if (!shooter.waitForFinished(10000) || shooter.exitCode() != 0)
            return {};
        const QStringList shots = QDir(folder.path()).entryList({QStringLiteral("*.png")});
        return shots.isEmpty() ? QImage() : QImage(folder.filePath(shots.first()));
    }

    // The toolkit's own title bar, as tall as it draws it here.
    static constexpr int titleBarHeight = 24;

    QTemporaryDir m_runtime;
    QProcess m_compositor;
};

XSESSION_TEST_MAIN(TestWayland, 96)
#include "tst_wayland.moc"
