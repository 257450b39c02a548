// SPDX-License-Identifier: MIT
// The X server killed while the program starts: one line on standard error and status 1, never a
// crash or a core dump, wherever in the start the server goes.
#include "tests/support/Program.h"
#include "xsession/XSession.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <ctime>
#include <sys/wait.h>
#include <unistd.h>

using namespace testsupport;

class TestLostDisplay : public QObject
{
    Q_OBJECT

    QTemporaryDir runtimeDir;

private slots:
    void initTestCase() { QVERIFY(runtimeDir.isValid()); }

    void serverKilledWhileStarting_data()
    {
        QTest::addColumn<int>("delayUs");
        // Around the toolkit's set-up of the connection and the screens, and on into the first
        // window; each delay several times, as the moment within the start varies from run to run.
        for (int delayUs : {2000,  5000,  8000,  10000, 12000, 13000, 14000, 15000, 16000, 17000,
                            18000, 20000, 22000, 25000, 30000, 35000, 40000, 50000, 70000, 100000})
            for (int run = 1; run <= 6; ++run)
                QTest::addRow("%.0f ms after start, run %d", delayUs / 1000.0, run) << delayUs;
    }
    void serverKilledWhileStarting()
    {
        QFETCH(int, delayUs);
        // A display number of its own, far above those that servers pick for themselves: one that
        // takes the number of the killed server would otherwise serve the program.
        static int runs = 0;
        const QString number
            = QStringLiteral(":%1").arg(2000 + (::getpid() % 500) * 40 + runs++ % 40);
        QString display;
        const pid_t server = XSession::startServer({number}, &display);
        QVERIFY(server > 0);
        QProcess program;
        // A runtime folder: without one the toolkit says so on standard error at every start.
        QVERIFY(Program::startOn(program, display, runtimeDir.path()));
        timespec time = {0, long(delayUs) * 1000};
        while (::clock_nanosleep(CLOCK_MONOTONIC, 0, &time, &time) != 0) {
        }
        ::kill(server, SIGKILL);
        ::waitpid(server, nullptr, 0);

        QVERIFY(program.waitForFinished(5000));
        const QString output = QString::fromLocal8Bit(program.readAllStandardError());
        QVERIFY2(program.exitStatus() == QProcess::NormalExit,
                 qPrintable(
                     QStringLiteral("ended by signal %1: %2").arg(program.exitCode()).arg(output)));
        QCOMPARE(program.exitCode(), 1);
        const QStringList lines = output.split(u'\n', Qt::SkipEmptyParts);
        QVERIFY2(lines.size() == 1 && lines.first().startsWith(QStringLiteral("Project1: ")),
                 qPrintable(output));
    }
};

int main(int argc, char **argv)
{
    // No session of its own: each case has a display that it kills.
    QCoreApplication app(argc, argv);
    TestLostDisplay test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_lostdisplay.moc"
