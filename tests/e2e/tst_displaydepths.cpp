// SPDX-License-Identifier: MIT
// Displays of every colour depth: the window is painted on a TrueColor visual of 15 bits or more
// where the server offers one, and where it offers none the program ends with one line.
#include "xsession/Processes.h"
#include "tests/support/Program.h"
#include "xsession/XSession.h"

#include <QCoreApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/wait.h>

using namespace testsupport;

class TestDisplayDepths : public QObject
{
    Q_OBJECT

    QTemporaryDir runtimeDir;

private slots:
    void initTestCase() { QVERIFY(runtimeDir.isValid()); }

    void depths_data()
    {
        QTest::addColumn<QStringList>("screen");
        QTest::addColumn<int>("expectedDepth"); // 0: the program cannot run there
        QTest::newRow("24 bits") << QStringList{"1280x1024x24"} << 24;
        QTest::newRow("16 bits") << QStringList{"1280x1024x16"} << 16;
        QTest::newRow("15 bits") << QStringList{"1280x1024x15"} << 15;
        // The default visual is DirectColor; the server offers TrueColor besides.
        QTest::newRow("24 bits, DirectColor by default")
            << QStringList{"1280x1024x24", "-cc", "5"} << 24;
        // Nothing but 8-bit visuals.
        QTest::newRow("8 bits") << QStringList{"1280x1024x8"} << 0;
    }
    void depths()
    {
        QFETCH(QStringList, screen);
        QFETCH(int, expectedDepth);
        QString display;
        const pid_t server = XSession::startServer(
            QStringList{QStringLiteral("-screen"), QStringLiteral("0")} + screen, &display);
        QVERIFY(server > 0);
        const auto stopServer = qScopeGuard([server] {
            ::kill(server, SIGKILL);
            ::waitpid(server, nullptr, 0);
        });
        QProcess program;
        QVERIFY(Program::startOn(program, display, runtimeDir.path()));

        if (expectedDepth == 0) {
            QVERIFY(program.waitForFinished(5000));
            QCOMPARE(program.exitStatus(), QProcess::NormalExit);
            QCOMPARE(program.exitCode(), 1);
            const QStringList lines = QString::fromLocal8Bit(program.readAllStandardError())
                                          .split(u'\n', Qt::SkipEmptyParts);
            QVERIFY2(lines.size() == 1 && lines.first().startsWith(QStringLiteral("Project1: ")),
                     qPrintable(lines.join(u'\n')));
            return;
        }

        // The window with the ticking title, found from outside.
        qputenv("DISPLAY", display.toLatin1());
        QString window;
        QVERIFY(QTest::qWaitFor([&] {
            window = run({QStringLiteral("xdotool"), QStringLiteral("search"),
                          QStringLiteral("--name"), QStringLiteral("^ {15}[^ ]")})
                         .section(u'\n', 0, 0);
            return !window.isEmpty();
        }));
        const QString info = run({QStringLiteral("xwininfo"), QStringLiteral("-display"), display,
                                  QStringLiteral("-id"), window});
        QVERIFY2(info.contains(QStringLiteral("Visual Class: TrueColor")), qPrintable(info));
        QVERIFY2(info.contains(QStringLiteral("Depth: %1\n").arg(expectedDepth)), qPrintable(info));
        const auto title = [&] {
            return run({QStringLiteral("xprop"), QStringLiteral("-display"), display,
                        QStringLiteral("-id"), window, QStringLiteral("WM_NAME")});
        };
        const QString before = title();
        QTRY_VERIFY_WITH_TIMEOUT(title() != before, 2500);
        QCOMPARE(program.state(), QProcess::Running);
        program.kill();
        program.waitForFinished();
    }
};

int main(int argc, char **argv)
{
    // No session of its own: each case has a display of the depth it needs.
    QCoreApplication app(argc, argv);
    TestDisplayDepths test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_displaydepths.moc"
