// SPDX-License-Identifier: MIT
// How the program starts, as a launcher asks, and how it ends.
#include "tests/support/Program.h"
#include "tests/support/Screen.h"
#include "xsession/Processes.h"
#include "xsession/XSession.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace testsupport;

namespace {

const QColor navy(0, 0, 128);

} // namespace

class TestLifecycle : public QObject
{
    Q_OBJECT

private slots:
    void startsMaximized()
    {
        Program program({QStringLiteral("-maximized")});
        QVERIFY(program.start());
        // At the work area's size, and still so a second, two title ticks, later, when the
        // program's size-keeping has long had its chance to undo it.
        const auto filling = [&] {
            return program.isMaximized() && program.fillsTheWorkArea();
        };
        QTRY_VERIFY_WITH_TIMEOUT(filling(), 5000);
        QVERIFY(program.titleTicked(2));
        QVERIFY(filling());
        const QRect client = program.clientGeometry();
        QImage shot;
        QVERIFY(QTest::qWaitFor([&] {
            shot = grabScreen().copy(client);
            return shot.pixelColor(100, 100) != navy;
        }));
        // The children stay at the top left; the rest is navy.
        QCOMPARE(boundsOfNot(shot, QRect(0, 0, client.width(), client.height()), navy),
                 QRect(3, 6, 198, 173));
        // Restored, it comes to its size and place.
        program.setMaximized(false);
        QTRY_VERIFY_WITH_TIMEOUT(!program.isMaximized()
                                     && program.clientGeometry().size() == QSize(204, 188)
                                     && program.outerTopLeft() == QPoint(425, 250),
                                 5000);
    }

    void startsMinimizedWithoutActivation()
    {
        Program program({QStringLiteral("-iconic")});
        QVERIFY(program.start());
        QCOMPARE(program.wmState(), QStringLiteral("Iconic"));
        QVERIFY(
            program.property(QStringLiteral("_NET_WM_STATE")).contains(QStringLiteral("HIDDEN")));
        // The timer writes the title before the window is ever activated.
        QTRY_VERIFY_WITH_TIMEOUT(program.title().startsWith(QString(15, u' ')), 5000);
        // openbox names an iconic window active when it is the only one; the input focus tells.
        const QString focus
            = run({QStringLiteral("xdotool"), QStringLiteral("getwindowfocus")}).trimmed();
        QVERIFY(focus != program.window());
        // The taskbar entry shows the application title, not the clock.
        QCOMPARE(program.property(QStringLiteral("_NET_WM_ICON_NAME")),
                 QStringLiteral("\"Project1\""));

        // Restored by the user: shown normally, at its place, with the focus in the date field.
        program.xdotool(
            {QStringLiteral("windowactivate"), QStringLiteral("--sync"), program.window()});
        QTRY_VERIFY_WITH_TIMEOUT(program.wmState() == QStringLiteral("Normal"), 5000);
        // openbox animates the restore; the window ends at its place.
        QTRY_VERIFY_WITH_TIMEOUT(program.outerTopLeft() == QPoint(425, 250), 5000);
        QCOMPARE(program.clientGeometry().size(), QSize(204, 188));
        const QRect client = program.clientGeometry();
        const QRect field(client.left() + 3, client.top() + 6, 198, 21);
        // Painted, and holding still from one look to the next.
        QImage before;
        QVERIFY(QTest::qWaitFor([&] {
            const QImage now = grabScreen().copy(field);
            const bool still = now == before && now.pixelColor(100, 10) != navy;
            before = now;
            return still;
        }));
        program.xdotool({QStringLiteral("key"), QStringLiteral("Up")});
        QTRY_VERIFY_WITH_TIMEOUT(grabScreen().copy(field) != before, 5000);
    }

    void startsWithoutLookingForImagePlugins()
    {
        // The toolkit's plugin loader, asked to, says on standard error which folders it looks in.
        // The icons are compiled-in pixels and the picture is decoded by the program, so no
        // image-format plugin is looked at, let alone loaded.
        Program program(
            {},
            environmentWith({{QStringLiteral("QT_LOGGING_RULES"),
                              QStringLiteral("qt.core.plugin.factoryloader.debug=true")}}));
        QVERIFY(program.start());
        // Until it has looked for accessibility plugins, which the window does after its icon.
        QString said;
        QTRY_VERIFY_WITH_TIMEOUT(
            (said += program.standardError()).contains(QStringLiteral("/accessible")), 5000);
        const QStringList images = said.split(u'\n').filter(QStringLiteral("/imageformats"));
        QVERIFY2(images.isEmpty(), qPrintable(images.join(u'\n')));
    }

    void closingEndsWithStatusZero_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("close button") << "button";
        QTest::newRow("keyboard shortcut") << "alt+F4";
        QTest::newRow("window menu") << "menu";
        QTest::newRow("task bar") << "taskbar";
        QTest::newRow("SIGTERM") << "SIGTERM";
        QTest::newRow("SIGHUP") << "SIGHUP";
        QTest::newRow("SIGINT") << "SIGINT";
    }
    void closingEndsWithStatusZero()
    {
        QFETCH(QString, how);
        QTemporaryDir workingDir;
        Program program;
        program.setWorkingDirectory(workingDir.path());
        QVERIFY(program.start());
        program.xdotool(
            {QStringLiteral("windowactivate"), QStringLiteral("--sync"), program.window()});
        if (how == u"button") {
            // openbox puts the close button at the right end of the title bar.
            const QRect client = program.clientGeometry();
            const QMargins frame = program.frameExtents();
            program.xdotool({QStringLiteral("mousemove"), QString::number(client.right() - 6),
                             QString::number(client.top() - frame.top() / 2),
                             QStringLiteral("click"), QStringLiteral("1")});
        } else if (how == u"alt+F4") {
            program.xdotool({QStringLiteral("key"), QStringLiteral("alt+F4")});
        } else if (how == u"menu") {
            program.xdotool({QStringLiteral("key"), QStringLiteral("alt+space")});
            // Open, openbox's window menu holds the pointer.
            QVERIFY(QTest::qWaitFor(pointerIsHeld, 3000));
            program.xdotool({QStringLiteral("key"), QStringLiteral("c")});
        } else if (how == u"taskbar") {
            run({QStringLiteral("wmctrl"), QStringLiteral("-i"), QStringLiteral("-c"),
                 program.window()});
        } else {
            const int signal = how == u"SIGTERM" ? SIGTERM : how == u"SIGHUP" ? SIGHUP : SIGINT;
            QVERIFY2(program.sendSignal(signal), "the program had ended");
        }
        QCOMPARE(program.waitForExit(), 0);
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(QDir(workingDir.path()).isEmpty(), "nothing left behind on disk");
    }

    void noDisplayEndsWithStatusOne_data()
    {
        QTest::addColumn<QString>("display");
        QTest::newRow("unset") << QString();
        QTest::newRow("no such display") << ":4711";
        QTest::newRow("garbage") << "not a display";
    }
    void noDisplayEndsWithStatusOne()
    {
        QFETCH(QString, display);
        Program program({}, environmentWith({{QStringLiteral("DISPLAY"), display}}));
        QVERIFY(!program.start());
        QCOMPARE(program.waitForExit(), 1);
        const QStringList lines = program.standardError().split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith(QStringLiteral("Project1: cannot open the display")),
                 qPrintable(lines.first()));
    }
};

XSESSION_TEST_MAIN(TestLifecycle, 96)
#include "tst_lifecycle.moc"
