// SPDX-License-Identifier: MIT
// SIGTERM, SIGHUP and SIGINT end the program with status 0 at any moment: from the first moment of
// its run, and at once on a second signal while the first cannot be acted on.
#include "xsession/Processes.h"
#include "tests/support/Program.h"
#include "xsession/XSession.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QTest>
#include <QThread>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testsupport;

namespace {

// The program started straight from fork and exec, so that the moment of exec is known: returns
// its process once exec has happened. The three signals are held back until the program takes
// them: the dynamic loader runs before the program's first instruction, and no program can
// catch a signal then.
pid_t startHeld()
{
    int execPipe[2];
    if (::pipe2(execPipe, O_CLOEXEC) != 0)
        return -1;
    const QByteArray path = Program::path().toLocal8Bit();
    const pid_t pid = ::fork();
    if (pid == 0) {
        sigset_t held;
        sigemptyset(&held);
        for (int signal : {SIGTERM, SIGHUP, SIGINT})
            sigaddset(&held, signal);
        ::sigprocmask(SIG_BLOCK, &held, nullptr);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        char *argv[] = {const_cast<char *>(path.constData()), nullptr};
        ::execv(argv[0], argv);
        ::_exit(127);
    }
    ::close(execPipe[1]);
    char byte;
    // The pipe closes when exec succeeds.
    while (::read(execPipe[0], &byte, 1) > 0) {
    }
    ::close(execPipe[0]);
    return pid;
}

// The exit status, or -1 when it ended by a signal; -2 when it has not ended in time (it is
// killed then).
int waitForEnd(pid_t pid, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (deadline.hasExpired()) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            return -2;
        }
        QThread::usleep(500);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void sleepMicroseconds(long microseconds)
{
    timespec time = {microseconds / 1000000, (microseconds % 1000000) * 1000};
    while (::clock_nanosleep(CLOCK_MONOTONIC, 0, &time, &time) != 0) {
    }
}

} // namespace

class TestSignals : public QObject
{
    Q_OBJECT

private slots:
    void endsWithStatusZeroAtAnyMoment_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("delayUs");
        const QList<QPair<const char *, int>> signals_
            = {{"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}};
        for (int delayUs : {0, 500, 1000, 2000, 3000, 5000, 8000, 12000, 16000, 20000, 25000, 30000,
                            40000, 60000, 100000, 200000, 400000})
            for (const auto &[name, signal] : signals_)
                QTest::addRow("%s %.1f ms after exec", name, delayUs / 1000.0) << signal << delayUs;
    }
    void endsWithStatusZeroAtAnyMoment()
    {
        QFETCH(int, signal);
        QFETCH(int, delayUs);
        const pid_t pid = startHeld();
        QVERIFY(pid > 0);
        sleepMicroseconds(delayUs);
        ::kill(pid, signal);
        QCOMPARE(waitForEnd(pid, 5000), 0);
    }

    void secondSignalEndsAtOnceWhileBlocked_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::newRow("SIGTERM twice") << SIGTERM << SIGTERM;
        QTest::newRow("SIGINT twice, as from Ctrl+C") << SIGINT << SIGINT;
        QTest::newRow("SIGHUP, then SIGTERM") << SIGHUP << SIGTERM;
        QTest::newRow("SIGTERM, then SIGINT") << SIGTERM << SIGINT;
    }
    void secondSignalEndsAtOnceWhileBlocked()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        // A display of its own, stopped once the window is up: the program's main thread then
        // waits for ever on the server's answers as soon as it closes the window.
        QString display;
        const pid_t server = XSession::startServer({}, &display);
        QVERIFY(server > 0);
        QProcess program;
        QVERIFY(Program::startOn(program, display));
        const auto cleanUp = qScopeGuard([&] {
            ::kill(server, SIGKILL);
            ::waitpid(server, nullptr, 0);
        });
        // Taken once: the process's own id is 0 once it has ended.
        const qint64 pid = program.processId();
        // Until its window shows on that display.
        const QProcessEnvironment onDisplay
            = environmentWith({{QStringLiteral("DISPLAY"), display}});
        QTRY_VERIFY_WITH_TIMEOUT(
            program.state() != QProcess::Running
                || runForStatus({QStringLiteral("xdotool"), QStringLiteral("search"),
                                 QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                 QString::number(pid), QStringLiteral("--class"),
                                 QStringLiteral("Project1")},
                                nullptr, 5000, onDisplay)
                    == 0,
            10000);
        ::kill(server, SIGSTOP);
        QVERIFY2(Program::signalWhileRunning(program, pid, first), "the program had ended");
        // The moment between two presses of Ctrl+C, in which the program sets about closing its
        // window and so waits for the stopped server. Nothing outside shows that it does.
        QTest::qWait(300);
        QVERIFY2(Program::signalWhileRunning(program, pid, second),
                 "the program ended on the first signal while the server was stopped");
        QVERIFY(program.waitForFinished(1000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }
};

XSESSION_TEST_MAIN(TestSignals, 96)
#include "tst_signals.moc"
