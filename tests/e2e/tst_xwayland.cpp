// SPDX-License-Identifier: MIT
// KDE Plasma's Wayland session, through XWayland: KWin (kwin_wayland) runs nested on the test's
// own X server, whose pointer is KWin's input, and the program runs on KWin's XWayland display as
// it does in that session. Edge drags of KWin's own frame, slow and quick, leave the size, and
// with the desktop entry installed KWin's title bar shows the smiley. Natively on KWin's Wayland
// display, the window has one size, and starts minimised or maximised when asked.
#include "tests/support/BareXServer.h"
#include "tests/support/DesktopEntry.h"
#include "tests/support/Program.h"
#include "tests/support/RuntimeDir.h"
#include "tests/support/Screen.h"
#include "xsession/Processes.h"
#include "xsession/XSession.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

using namespace testsupport;

namespace {

// The test's own X server, which shows KWin's output and takes the test's input.
const BareXServer *host = nullptr;

const QPoint designPlace(425, 250);
const QSize designSize(204, 188);
const QSize screenSize(1280, 1024);
// How long a person rests the pointer before pressing to drag.
constexpr int hoverMs = 200;
// How many times a drag is tried before KWin is taken to ignore it.
constexpr int dragAttempts = 3;

QString number(int value)
{
    return QString::number(value);
}

} // namespace

class TestXWayland : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_runtime.isValid() && m_home.isValid());
        const QString dataHome = m_home.filePath(QStringLiteral(".local/share"));
        QVERIFY(installDesktopEntry(dataHome));
        const QString configHome = m_home.filePath(QStringLiteral(".config"));
        QVERIFY(installApplicationsMenu(configHome));
        // kwin_wayland carries a file capability (to raise its limit of open files) that a
        // container may not grant, and then it cannot be started at all; a copy carries none.
        const QString installed = QStandardPaths::findExecutable(QStringLiteral("kwin_wayland"));
        QVERIFY2(!installed.isEmpty(), "kwin_wayland is not installed");
        const QString kwin = m_runtime.filePath(QStringLiteral("kwin_wayland"));
        QVERIFY(QFile::copy(installed, kwin));

        // KWin starts the command given once its XWayland runs, with DISPLAY naming it.
        const QString displayFile = m_runtime.filePath(QStringLiteral("xwayland-display"));
        m_compositor.setProcessEnvironment(
            environmentWith({{QStringLiteral("DISPLAY"), host->display()},
                             {QStringLiteral("HOME"), m_home.path()},
                             {QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path()},
                             {QStringLiteral("XDG_DATA_HOME"), dataHome},
                             {QStringLiteral("XDG_CONFIG_HOME"), configHome},
                             {QStringLiteral("WAYLAND_DISPLAY"), {}},
                             {QStringLiteral("QT_QPA_PLATFORM"), {}}}));
        m_compositor.setProcessChannelMode(QProcess::MergedChannels);
        m_compositor.start(kwin,
                           {QStringLiteral("--x11-display"), host->display(),
                            QStringLiteral("--xwayland"), QStringLiteral("--no-lockscreen"),
                            QStringLiteral("--socket"), QStringLiteral("project1-kwin"),
                            QStringLiteral("--width"), number(screenSize.width()),
                            QStringLiteral("--height"), number(screenSize.height()),
                            QStringLiteral("sh -c 'echo \"$DISPLAY\" > %1'").arg(displayFile)});
        QVERIFY(m_compositor.waitForStarted());
        QFile file(displayFile);
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         return (file.open(QIODevice::ReadOnly) && file.readAll().endsWith('\n'))
                             || m_compositor.state() != QProcess::Running;
                     },
                     30000)
                     && m_compositor.state() == QProcess::Running,
                 m_compositor.readAll().right(2000).constData());
        file.seek(0);
        const QByteArray xwayland = file.readAll().trimmed();
        // The program and the tools that read it use XWayland; the test's input and its
        // screenshots go to its own X server, the toolkit's display here.
        qputenv("DISPLAY", xwayland);
        qInfo("XWayland display: %s", xwayland.constData());
    }

    void cleanupTestCase()
    {
        m_compositor.terminate();
        if (!m_compositor.waitForFinished(5000))
            m_compositor.kill();
    }

    void cleanup() { m_program.reset(); }

    void placedAndSizedAsDesigned()
    {
        QVERIFY(startProgram());
        QCOMPARE(m_program->clientGeometry().size(), designSize);
    }

    void edgeDragsKeepSize_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("holdMs");
        // Held still before the release: long enough for the program to look while KWin still
        // resizes, which it cannot tell from here.
        QTest::newRow("right edge, held") << "right" << 800;
        QTest::newRow("right edge, a flick") << "right" << 0;
        QTest::newRow("bottom edge, held") << "bottom" << 800;
        QTest::newRow("bottom-right corner, held") << "corner" << 800;
    }
    void edgeDragsKeepSize()
    {
        QFETCH(QString, where);
        QFETCH(int, holdMs);
        QVERIFY(startProgram());
        const QRect client = m_program->clientGeometry();
        // KWin's Breeze frame has only a title bar; it resizes a few pixels beyond the client.
        QPoint from, by;
        if (where == u"right") {
            from = QPoint(client.right() + 3, client.center().y());
            by = QPoint(60, 0);
        } else if (where == u"bottom") {
            from = QPoint(client.center().x(), client.bottom() + 3);
            by = QPoint(0, 60);
        } else {
            from = client.bottomRight() + QPoint(3, 3);
            by = QPoint(60, 60);
        }
        // A press KWin did not take for a drag (now and then when the machine is busy) is tried
        // again, as a person would; a flick is not looked at while it lasts.
        bool resizing = false;
        for (int attempt = 1; attempt <= dragAttempts && !resizing; ++attempt) {
            if (attempt > 1)
                host->xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
            host->xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), number(from.x()),
                           number(from.y())});
            // A person's pause before pressing and while holding: input, not a wait for a result.
            QTest::qWait(hoverMs);
            host->xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
            const int steps = 6;
            for (int step = 1; step <= steps; ++step) {
                const QPoint to = from + by * step / steps;
                host->xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                               number(to.x()), number(to.y())});
            }
            resizing = holdMs == 0
                || QTest::qWaitFor([&] { return m_program->clientGeometry().size() != designSize; },
                                   3000);
        }
        QVERIFY2(resizing, "the drag resized nothing");
        if (holdMs > 0)
            QTest::qWait(holdMs);
        host->xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        // Back at its size and place, and staying so once the program has had its chance.
        const auto inPlace = [&] {
            return m_program->clientGeometry().size() == designSize
                && m_program->outerTopLeft() == designPlace;
        };
        const bool restored = QTest::qWaitFor(inPlace, 5000)
            && m_program->titleTicked(1, sizeKeepingMs) && inPlace();
        const QRect now = m_program->clientGeometry();
        QVERIFY2(restored,
                 qPrintable(QStringLiteral("%1 x %2 at %3,%4")
                                .arg(now.width())
                                .arg(now.height())
                                .arg(m_program->outerTopLeft().x())
                                .arg(m_program->outerTopLeft().y())));
    }

    void smileyInKWinsTitleBar()
    {
        QVERIFY(startProgram());
        QString counts;
        QVERIFY2(titleBarShowsSmiley(*m_program, &counts), qPrintable(counts));
    }

    void nativeWindowShowsAsAsked_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("shown");
        QTest::newRow("normal") << QStringList() << "design size";
        QTest::newRow("-iconic") << QStringList{QStringLiteral("-iconic")} << "minimised";
        QTest::newRow("-maximized") << QStringList{QStringLiteral("-maximized")} << "maximised";
    }
    void nativeWindowShowsAsAsked()
    {
        // Natively on KWin's Wayland display: KWin is told the one size as the least and the
        // most, and shows the navy client at it in its own frame; started iconic, the window is
        // minimised once it has been shown; started maximised, it takes the size KWin gives it.
        QFETCH(QStringList, arguments);
        QFETCH(QString, shown);
        QProcess program;
        program.setProcessEnvironment(
            environmentWith({{QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path()},
                             {QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("project1-kwin")},
                             {QStringLiteral("DISPLAY"), {}},
                             {QStringLiteral("QT_QPA_PLATFORM"), {}},
                             {QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client")}}));
        program.start(Program::path(), arguments);
        QVERIFY(program.waitForStarted());
        const qint64 pid = program.processId();
        const auto stop = qScopeGuard([&] {
            if (program.state() == QProcess::Running) {
                Program::signalWhileRunning(program, pid, SIGTERM);
                program.waitForFinished(5000);
            }
        });
        QByteArray trace;
        const auto traced = [&](const char *what) {
            return QTest::qWaitFor(
                [&] {
                    trace += program.readAllStandardError();
                    return trace.contains(what) || program.state() != QProcess::Running;
                },
                10000);
        };
        QVERIFY2(traced(".attach(wl_buffer"), trace.right(2000).constData());
        const auto navy = [] {
            return boundsOf(grabScreen(), QColor(0, 0, 128));
        };
        if (shown == u"maximised") {
            QVERIFY(QTest::qWaitFor([&] { return navy().width() == screenSize.width(); }));
        } else {
            QVERIFY2(trace.contains("set_min_size(204, 188)")
                         && trace.contains("set_max_size(204, 188)"),
                     trace.right(2000).constData());
        }
        if (shown == u"design size") {
            // KWin's own title bar above it may be navy too.
            QVERIFY(QTest::qWaitFor([&] {
                const QRect client = navy();
                return client.width() == designSize.width()
                    && client.height() >= designSize.height();
            }));
        } else if (shown == u"minimised") {
            QVERIFY2(traced(".set_minimized()"), trace.right(2000).constData());
            QVERIFY(QTest::qWaitFor([&] { return navy().isEmpty(); }));
        }
        QVERIFY(Program::signalWhileRunning(program, pid, SIGTERM));
        QVERIFY(program.waitForFinished(5000));
        QCOMPARE(program.exitCode(), 0);
    }

private:
    bool startProgram()
    {
        m_program = std::make_unique<Program>();
        if (!m_program->start())
            return false;
        return QTest::qWaitFor([&] { return !m_program->title().trimmed().isEmpty(); })
            && QTest::qWaitFor([&] {
                   return m_program->outerTopLeft() == designPlace
                       && m_program->clientGeometry().size() == designSize;
               });
    }

    RuntimeDir m_runtime;
    QTemporaryDir m_home;
    QProcess m_compositor;
    std::unique_ptr<Program> m_program;
};

int main(int argc, char **argv)
{
    const BareXServer server(screenSize);
    if (!server.isRunning())
        qFatal("Xvfb did not start");
    host = &server;
    QApplication app(argc, argv);
    TestXWayland test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_xwayland.moc"
