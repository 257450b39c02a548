// SPDX-License-Identifier: MIT
// What the program cannot go on from ends it one way, on any thread: one line naming the cause
// and status 1, never an abort or a core dump. A fault signal sent from outside ends it as it
// ends any program; a signal the launcher left ignored stays ignored; a size asked on the command
// line leaves the window's design size alone.
#include "tests/support/PrivateBus.h"
#include "tests/support/Program.h"
#include "xsession/Processes.h"
#include "xsession/XSession.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

using namespace testsupport;

namespace {

const QRegularExpression clockTitle(QStringLiteral("^ {15}\\S.*\\d[:.]\\d\\d[:.]\\d\\d"));

QProcessEnvironment cEnvironment()
{
    return environmentWith({{QStringLiteral("LC_ALL"), {}},
                            {QStringLiteral("LC_TIME"), {}},
                            {QStringLiteral("LANG"), QStringLiteral("C")}});
}

// The clock's title of the program's window, empty while it has none.
QString clockTitleOf(qint64 pid)
{
    const QStringList windows
        = run({QStringLiteral("xdotool"), QStringLiteral("search"), QStringLiteral("--all"),
               QStringLiteral("--pid"), QString::number(pid), QStringLiteral("--class"),
               QStringLiteral("Project1")})
              .split(u'\n', Qt::SkipEmptyParts);
    for (const QString &window : windows) {
        QString title = run({QStringLiteral("xprop"), QStringLiteral("-id"), window,
                             QStringLiteral("_NET_WM_NAME")})
                            .section(u'"', 1, -2);
        if (clockTitle.match(title).hasMatch())
            return title;
    }
    return {};
}

// What a program that ended said, when it ended the one way, with status 1 and its own line last,
// naming the cause; empty where it ended otherwise. A failure that comes once the window is up
// may follow the toolkit's own warnings about what it could not have (a glyph, a shared memory
// segment), which are the toolkit's to say; the program adds only its one line.
QString oneLineAndStatusOne(const QProcess &process, const QString &said)
{
    const QString last = said.trimmed().section(u'\n', -1);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 1
        || !last.startsWith(QStringLiteral("Project1: "))
        || said.count(QStringLiteral("Project1: ")) != 1)
        return {};
    return last;
}

QString oneLineAndStatusOne(QProcess &process)
{
    const QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return said.contains(u'\n') ? QString() : oneLineAndStatusOne(process, said);
}

// Starts the program with its address space limited and no core dump.
std::unique_ptr<QProcess> startLimited(rlim_t addressSpace, const QStringList &arguments,
                                       const QProcessEnvironment &environment)
{
    auto process = std::make_unique<QProcess>();
    process->setProgram(Program::path());
    process->setArguments(arguments);
    process->setProcessEnvironment(environment);
    process->setChildProcessModifier([addressSpace] {
        const rlimit space = {addressSpace, addressSpace};
        const rlimit noCore = {0, 0};
        ::setrlimit(RLIMIT_AS, &space);
        ::setrlimit(RLIMIT_CORE, &noCore);
    });
    process->start();
    return process;
}

} // namespace

class TestFailures : public QObject
{
    Q_OBJECT

private slots:
    // Every limit gives a window whose clock ticks, or one line and status 1: never an abort, a
    // crash or a hang. The rows run at once, each read as soon as it has decided.
    void addressSpaceLimits()
    {
#ifdef __SANITIZE_ADDRESS__
        QSKIP("the address sanitizer reserves terabytes of address space before main() begins");
#endif
        // A session bus, whose thread in the toolkit is where the memory ran out first.
        PrivateBus bus;
        QVERIFY2(bus.isRunning(), "dbus-daemon (Debian dbus) did not start");
        QProcessEnvironment environment = cEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        struct Row
        {
            int megabytes;
            std::unique_ptr<QProcess> process;
            QString firstTitle;
            QString outcome; // empty while undecided
        };
        std::vector<Row> rows;
        for (int megabytes = 100; megabytes <= 400; megabytes += 10)
            rows.push_back(
                {megabytes, startLimited(rlim_t(megabytes) << 20, {}, environment), {}, {}});
        QStringList faults;
        const QDeadlineTimer deadline(30000);
        const auto undecided = [&] {
            return std::any_of(rows.begin(), rows.end(),
                               [](const Row &row) { return row.outcome.isEmpty(); });
        };
        while (undecided() && !deadline.hasExpired()) {
            for (Row &row : rows) {
                if (!row.outcome.isEmpty())
                    continue;
                if (row.process->state() == QProcess::NotRunning) {
                    const QString said
                        = QString::fromLocal8Bit(row.process->readAllStandardError());
                    row.outcome = oneLineAndStatusOne(*row.process, said);
                    if (row.outcome.isEmpty())
                        faults << QStringLiteral("%1 MB: %2 %3, %4")
                                      .arg(row.megabytes)
                                      .arg(row.process->exitStatus() == QProcess::CrashExit
                                               ? QStringLiteral("killed by signal")
                                               : QStringLiteral("status"))
                                      .arg(row.process->exitCode())
                                      .arg(said);
                    if (row.outcome.isEmpty())
                        row.outcome = QStringLiteral("fault");
                    continue;
                }
                const QString title = clockTitleOf(row.process->processId());
                if (row.firstTitle.isEmpty())
                    row.firstTitle = title;
                else if (!title.isEmpty() && title != row.firstTitle)
                    row.outcome = QStringLiteral("ticks");
            }
            QTest::qWait(100);
        }
        for (Row &row : rows) {
            if (row.outcome.isEmpty())
                faults << QStringLiteral("%1 MB: neither a ticking window nor an end")
                              .arg(row.megabytes);
            row.process->kill();
            row.process->waitForFinished(3000);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // Failures at start-up that no limit on the program's resources explains.
    void endsWithOneLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<qulonglong>("addressSpace"); // 0 for no limit
        QTest::addColumn<QString>("line");
        QTest::newRow("no frame buffer, so no screen")
            << QStringList{QStringLiteral("-platform"),
                           QStringLiteral("linuxfb:fb=/nonexistent/fb0")}
            << qulonglong(0) << QStringLiteral("Project1: no screen to show the window on");
        // The style sheet is read while the date field is made, inside the toolkit, which is not
        // made to unwind from a failed allocation.
        QTest::newRow("memory running out while the window is built")
            << QStringList{QStringLiteral("-stylesheet"), QStringLiteral("/dev/zero")}
            << (qulonglong(1) << 30) << QStringLiteral("Project1: out of memory");
    }
    void endsWithOneLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(qulonglong, addressSpace);
        QFETCH(QString, line);
#ifdef __SANITIZE_ADDRESS__
        if (addressSpace > 0)
            QSKIP("the address sanitizer reserves terabytes of address space before main() begins");
#endif
        const auto process = startLimited(addressSpace > 0 ? rlim_t(addressSpace) : RLIM_INFINITY,
                                          arguments, cEnvironment());
        QVERIFY(process->waitForFinished(20000));
        QCOMPARE(oneLineAndStatusOne(*process), line);
    }

    // The launcher's ignoring of a signal is kept, as nohup and trap '' ask; the other two still
    // end the program with status 0.
    void ignoredSignalsStayIgnored_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("ignored");
        QTest::addColumn<int>("ending");
        QTest::newRow("nohup, then SIGHUP") << "exec nohup" << SIGHUP << SIGTERM;
        QTest::newRow("trap '' INT, then SIGINT") << "trap '' INT; exec" << SIGINT << SIGHUP;
        QTest::newRow("trap '' TERM, then SIGTERM") << "trap '' TERM; exec" << SIGTERM << SIGINT;
    }
    void ignoredSignalsStayIgnored()
    {
        QFETCH(QString, setup);
        QFETCH(int, ignored);
        QFETCH(int, ending);
        QTemporaryDir folder; // where nohup leaves its output
        Program program({QStringLiteral("-c"), setup + QStringLiteral(" \"$0\""), Program::path()},
                        cEnvironment());
        program.setProgram(QStringLiteral("sh"));
        program.setWorkingDirectory(folder.path());
        QVERIFY(program.start());
        QVERIFY(program.sendSignal(ignored));
        QVERIFY2(program.titleTicked(2), "the program ended on a signal it was to ignore");
        QVERIFY(program.sendSignal(ending));
        QCOMPARE(program.waitForExit(), 0);
    }

    // The window keeps its design's size; a place given with the size is where it goes.
    void geometryOnTheCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QPoint>("outerTopLeft");
        QTest::newRow("-geometry with a place")
            << QStringList{QStringLiteral("-geometry"), QStringLiteral("4000x3000+100+120")}
            << QPoint(100, 120);
        QTest::newRow("-qwindowgeometry, a size alone")
            << QStringList{QStringLiteral("-qwindowgeometry"), QStringLiteral("4000x3000")}
            << QPoint(425, 250);
    }
    void geometryOnTheCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QPoint, outerTopLeft);
        Program program(arguments, cEnvironment());
        QVERIFY(program.start());
        QVERIFY(program.titleTicked(1, sizeKeepingMs));
        QCOMPARE(program.clientGeometry().size(), QSize(204, 188));
        QCOMPARE(program.outerTopLeft(), outerTopLeft);
    }

    // The lost display's fault handler lets a fault that is not the display's take its course.
    void faultSentFromOutsideEndsTheProgram()
    {
#ifdef __SANITIZE_ADDRESS__
        QSKIP("the address sanitizer's own handler reports the fault and ends with its status");
#endif
        Program program(
            {QStringLiteral("-c"), QStringLiteral("ulimit -c 0; exec \"$0\""), Program::path()},
            cEnvironment());
        program.setProgram(QStringLiteral("sh"));
        QVERIFY(program.start());
        QVERIFY(program.sendSignal(SIGSEGV));
        QCOMPARE(program.waitForExit(), -1);
        QCOMPARE(program.exitStatus(), QProcess::CrashExit);
    }

    // Started setuid, it refuses to run before it reads anything the user chose.
    void refusesToRunSetuid()
    {
        if (::geteuid() != 0)
            QSKIP("only root can make a copy that is setuid to another user");
        QTemporaryDir folder;
        QVERIFY(QFile::setPermissions(folder.path(),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                          | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                          | QFileDevice::ExeOther));
        struct statvfs mount = {};
        if (::statvfs(QFile::encodeName(folder.path()).constData(), &mount) != 0
            || (mount.f_flag & ST_NOSUID))
            QSKIP("the temporary folder's file system ignores the setuid bit");
        const QString copy = folder.filePath(QStringLiteral("Project1"));
        QVERIFY(QFile::copy(Program::path(), copy));
        const QByteArray path = QFile::encodeName(copy);
        // Owned by nobody, so that root's run of it changes its effective user.
        QCOMPARE(::chown(path.constData(), 65534, 65534), 0);
        QCOMPARE(::chmod(path.constData(), 04755), 0);
        QProcess process;
        process.setProgram(copy);
        process.setProcessEnvironment(cEnvironment());
        process.start();
        QVERIFY(process.waitForFinished(5000));
        QCOMPARE(oneLineAndStatusOne(process),
                 QStringLiteral("Project1: does not run setuid or setgid"));
    }
};

XSESSION_TEST_MAIN(TestFailures, 96)
#include "tst_failures.moc"
