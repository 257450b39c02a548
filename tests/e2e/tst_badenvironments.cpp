// SPDX-License-Identifier: MIT
// Environments that must not stop the clock or lose the window: broken locales and locale files,
// a wall clock that jumps, a time zone that changes, an X server that goes away, and a launcher's
// startup notification.
#include "tests/support/Program.h"
#include "xsession/Processes.h"
#include "xsession/XSession.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testsupport;

namespace {

const QString anyTime
    = QStringLiteral("^ {15}\\S.*\\d:\\d\\d:\\d\\d|^ {15}\\S.*\\d\\.\\d\\d\\.\\d\\d");
const QString fallbackTime = QStringLiteral("^ {15}(1[0-2]|[1-9]):[0-5]\\d:[0-5]\\d [ap]m$");
const QString cTime = QStringLiteral("^ {15}([01]\\d|2[0-3]):[0-5]\\d:[0-5]\\d$");

// No locale variable but those given.
QProcessEnvironment environment(const QList<std::pair<QString, QString>> &settings)
{
    return environmentWith(QList<std::pair<QString, QString>>{{QStringLiteral("LC_ALL"), {}},
                                                              {QStringLiteral("LC_TIME"), {}},
                                                              {QStringLiteral("LANG"), {}}}
                           + settings);
}

// The title goes on changing: the clock has not stopped.
bool ticks(const Program &program)
{
    const QString before = program.title();
    return QTest::qWaitFor([&] { return program.title() != before; }, 2500);
}

// The threads of a process and where each waits, with their stacks where gdb is installed.
QString whereStuck(qint64 pid)
{
    QString report = QStringLiteral("still running:");
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile wchan(tasks.filePath(task + QStringLiteral("/wchan")));
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (wchan.open(QIODevice::ReadOnly) && comm.open(QIODevice::ReadOnly))
            report += QStringLiteral(" %1 %2 in %3;")
                          .arg(task, QString::fromLocal8Bit(comm.readAll().trimmed()),
                               QString::fromLocal8Bit(wchan.readAll()));
    }
    if (!QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty())
        report += u'\n'
            + run({QStringLiteral("gdb"), QStringLiteral("-batch"), QStringLiteral("-p"),
                   QString::number(pid), QStringLiteral("-ex"),
                   QStringLiteral("thread apply all bt")},
                  20000);
    return report;
}

QString userLocaleConf()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/locale.conf");
}

} // namespace

class TestBadEnvironments : public QObject
{
    Q_OBJECT

private slots:
    void brokenLocaleNames_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("empty LANG, the C locale") << "LANG"
                                                  << "" << cTime;
        QTest::newRow("unknown LC_ALL") << "LC_ALL"
                                        << "xx_YY" << fallbackTime;
        QTest::newRow("garbage LANG") << "LANG"
                                      << "\x01@@..__\u00e4" << fallbackTime;
        QTest::newRow("a path as LC_TIME") << "LC_TIME"
                                           << "../../etc/passwd" << fallbackTime;
    }
    void brokenLocaleNames()
    {
        QFETCH(QString, variable);
        QFETCH(QString, value);
        QFETCH(QString, pattern);
        QFile::remove(userLocaleConf());
        Program program({}, environment({{variable, value}}));
        QVERIFY(program.start());
        QVERIFY2(program.titleMatches(pattern, 3000), qPrintable(program.title()));
        QVERIFY(ticks(program));
    }

    // A launcher's startup notification, which the toolkit takes out of the environment while it
    // connects: the font configuration is then read after that, and the window shows as usual.
    void startedByALauncherWithStartupNotification()
    {
        const QString id = QStringLiteral("launcher-1234_TIME5678");
        Program program({}, environmentWith({{QStringLiteral("DESKTOP_STARTUP_ID"), id}}));
        QVERIFY(program.start());
        QVERIFY2(program.titleMatches(anyTime, 3000), qPrintable(program.title()));
        QVERIFY(ticks(program));
    }

    // The display named on the command line is the one the toolkit opens: with one dash or two,
    // the last one given, also where DISPLAY is unset or names another display.
    void displayOnTheCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("displayVariable");
        const QString display = qEnvironmentVariable("DISPLAY");
        QTest::newRow("--display without DISPLAY")
            << QStringList{"--display", display} << QString();
        QTest::newRow("-display without DISPLAY") << QStringList{"-display", display} << QString();
        QTest::newRow("the last -display wins")
            << QStringList{"-display", ":99999", "-display", display} << QString();
        QTest::newRow("-display over a DISPLAY that answers not")
            << QStringList{"-display", display} << QStringLiteral(":99999");
    }
    void displayOnTheCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, displayVariable);
        Program program(arguments,
                        environment({{QStringLiteral("LANG"), QStringLiteral("C")},
                                     {QStringLiteral("DISPLAY"), displayVariable}}));
        QVERIFY2(program.start(), qPrintable(program.standardError()));
        QVERIFY2(program.titleMatches(cTime, 3000), qPrintable(program.title()));
    }

    void librariesAreNotLookedForInTheWorkingDirectory()
    {
        // Files named like the program's libraries where it is started from: an empty one stops
        // a loader that searches the working directory, a planted one would run in the program.
        QTemporaryDir folder;
        for (const char *name : {"libQt6Core.so.6", "libjpeg.so.62", "libICE.so.6"}) {
            QFile planted(folder.filePath(QString::fromLatin1(name)));
            QVERIFY(planted.open(QIODevice::WriteOnly));
        }
        Program program({}, environment({{QStringLiteral("LANG"), QStringLiteral("C")}}));
        program.setWorkingDirectory(folder.path());
        QVERIFY2(program.start(), qPrintable(program.standardError()));
        QVERIFY2(program.titleMatches(cTime, 3000), qPrintable(program.title()));
    }

    void localeFileThatCannotBeRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a named pipe, which would block a reader") << "fifo";
        QTest::newRow("no read permission") << "unreadable";
        QTest::newRow("a dangling link") << "dangling";
    }
    void localeFileThatCannotBeRead()
    {
        QFETCH(QString, kind);
        QFile::remove(userLocaleConf());
        Program program({}, environment({{QStringLiteral("LANG"), QStringLiteral("C")}}));
        QVERIFY(program.start());
        QVERIFY(program.titleMatches(cTime, 3000));
        const QByteArray path = QFile::encodeName(userLocaleConf());
        if (kind == u"fifo") {
            QCOMPARE(::mkfifo(path.constData(), 0644), 0);
        } else if (kind == u"unreadable") {
            if (::geteuid() == 0)
                QSKIP("root reads any file");
            QFile file(userLocaleConf());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("LC_TIME=fi_FI.UTF-8\n");
            file.close();
            QCOMPARE(::chmod(path.constData(), 0), 0);
        } else {
            QCOMPARE(::symlink("/nonexistent/locale.conf", path.constData()), 0);
        }
        // The watch reads the file 100 ms after the last change; a tick after that, with a
        // margin, shows the program going on past it.
        QVERIFY(program.titleTicked(1, 300));
        QVERIFY(program.titleMatches(cTime, 1500));
        QFile::remove(userLocaleConf());
    }

    void wallClockSteps()
    {
        const QString fakeTime
            = QStringLiteral("/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1");
        if (!QFile::exists(fakeTime))
            QSKIP("libfaketime (Debian faketime) is not installed");
        QTemporaryDir dir;
        const QString timestamp = dir.filePath(QStringLiteral("time"));
        const auto setClock = [&](const char *when) {
            QFile file(timestamp);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(when);
        };
        setClock("@2026-06-01 10:00:00\n");
        // The faked clock starts at the time in the file, give or take the second it is read in.
        // Only the wall clock is faked; timers run on the monotonic clock as usual.
        Program program(
            {},
            environment({{QStringLiteral("LANG"), QStringLiteral("C")},
                         {QStringLiteral("TZ"), QStringLiteral("UTC")},
                         {QStringLiteral("LD_PRELOAD"), fakeTime},
                         // Files keep their real times, as in the other runs on a faked clock.
                         {QStringLiteral("NO_FAKE_STAT"), QStringLiteral("1")},
                         {QStringLiteral("FAKETIME_TIMESTAMP_FILE"), timestamp},
                         {QStringLiteral("FAKETIME_NO_CACHE"), QStringLiteral("1")},
                         {QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1")},
                         // The address sanitizer of a sanitized build wants to come first.
                         {QStringLiteral("ASAN_OPTIONS"),
                          qEnvironmentVariable("ASAN_OPTIONS")
                              + QStringLiteral(":verify_asan_link_order=0")}}));
        QVERIFY(program.start());
        QVERIFY2(program.titleMatches(QStringLiteral("^ {15}(09:59:5\\d|10:00:0\\d)$"), 3000),
                 qPrintable(program.title()));
        setClock("@2026-06-01 15:30:00\n");
        QVERIFY2(program.titleMatches(QStringLiteral("^ {15}15:(29:5\\d|30:0\\d)$"), 1000),
                 qPrintable(program.title()));
        setClock("@2026-06-01 08:00:00\n");
        QVERIFY2(program.titleMatches(QStringLiteral("^ {15}(07:59:5\\d|08:00:0\\d)$"), 1000),
                 qPrintable(program.title()));
        QVERIFY(ticks(program));
    }

    void noTimeZoneLookupWhileTheSecondStands()
    {
        const QString fakeTime
            = QStringLiteral("/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1");
        if (!QFile::exists(fakeTime))
            QSKIP("libfaketime (Debian faketime) is not installed");
        if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
            QSKIP("strace is not installed");
        // The wall clock stands still, so no tick can change the title; the system's time zone is
        // looked up by the C library as a stat of /etc/localtime.
        QProcessEnvironment settings = environment(
            {{QStringLiteral("LANG"), QStringLiteral("C")},
             {QStringLiteral("LD_PRELOAD"), fakeTime},
             // Files keep their real times: with faked ones every font folder looks changed,
             // and fontconfig, run as root, would write the system's font caches anew, stale for
             // every other program.
             {QStringLiteral("NO_FAKE_STAT"), QStringLiteral("1")},
             {QStringLiteral("FAKETIME"), QStringLiteral("2026-06-01 12:00:00")},
             {QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1")},
             {QStringLiteral("ASAN_OPTIONS"),
              qEnvironmentVariable("ASAN_OPTIONS") + QStringLiteral(":verify_asan_link_order=0")}});
        settings.remove(QStringLiteral("TZ"));
        Program program({}, settings);
        QVERIFY(program.start());
        QVERIFY2(program.titleMatches(cTime, 3000), qPrintable(program.title()));
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("calls"));
        // Four ticks or so, all threads.
        run({QStringLiteral("timeout"), QStringLiteral("2.2"), QStringLiteral("strace"),
             QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), log,
             QStringLiteral("-p"), QString::number(program.pid())});
        QFile calls(log);
        QVERIFY(calls.open(QIODevice::ReadOnly));
        const QByteArray traced = calls.readAll();
        QVERIFY2(traced.contains("poll"), traced.constData()); // it was traced while it ticked
        QVERIFY2(!traced.contains("/etc/localtime"), traced.constData());
        QVERIFY2(program.titleMatches(QStringLiteral("^ {15}1[02]:00:0[0-2]$"), 100),
                 qPrintable(program.title()));
    }

    void timeZoneChanges()
    {
        // A private mount of /etc/localtime needs root, and a real root file system (not a chroot).
        const QStringList trial = {QStringLiteral("--mount"), QStringLiteral("--propagation"),
                                   QStringLiteral("private"), QStringLiteral("true")};
        if (::geteuid() != 0 || runForStatus(QStringList{QStringLiteral("unshare")} + trial) != 0)
            QSKIP("no private mount of /etc/localtime can be had here");
        QTemporaryDir dir;
        const QString zone = dir.filePath(QStringLiteral("localtime"));
        QVERIFY(QFile::copy(QStringLiteral("/usr/share/zoneinfo/UTC"), zone));
        QProcessEnvironment settings = environment({{QStringLiteral("LANG"), QStringLiteral("C")}});
        settings.remove(QStringLiteral("TZ"));
        // The program alone sees the test's file as the system's time zone.
        Program program({QStringLiteral("--mount"), QStringLiteral("--propagation"),
                         QStringLiteral("private"), QStringLiteral("sh"), QStringLiteral("-c"),
                         QStringLiteral("mount --bind \"$0\" /etc/localtime && exec \"$1\""), zone,
                         Program::path()},
                        settings);
        program.setProgram(QStringLiteral("unshare"));
        QVERIFY(program.start());
        QVERIFY(program.titleMatches(cTime, 3000));
        // A change in the very first second after start was not always seen here; a user changes
        // the zone of a running program later than that: two ticks on.
        QVERIFY(program.titleTicked(2));
        const int utcHour = program.title().trimmed().left(2).toInt();
        // Replaced in place, as the system does it, so that the mount shows the new zone.
        QFile target(zone);
        QFile tokyo(QStringLiteral("/usr/share/zoneinfo/Asia/Tokyo"));
        QVERIFY(tokyo.open(QIODevice::ReadOnly)
                && target.open(QIODevice::WriteOnly | QIODevice::Truncate));
        target.write(tokyo.readAll());
        // The C library looks for a new zone by the file's modification time, in whole seconds.
        QVERIFY(target.setFileTime(QDateTime::currentDateTime().addSecs(10),
                                   QFileDevice::FileModificationTime));
        target.close();
        const QString expected
            = QStringLiteral("^ {15}%1:").arg((utcHour + 9) % 24, 2, 10, QChar(u'0'));
        QVERIFY2(program.titleMatches(expected, 1500), qPrintable(program.title()));
    }

    void xServerGoesAway()
    {
        // A display of its own, so that only the program loses it.
        QString display;
        const pid_t server = XSession::startServer({}, &display);
        QVERIFY(server > 0);

        QProcess program;
        QVERIFY(Program::startOn(program, display));
        // Once it runs, with the clock in its title: while it starts, it may wait for the toolkit
        // to launch a session bus, with a launcher that itself waits on the display.
        const QRegularExpression titled(QStringLiteral("\" {15}\\d"));
        QTRY_VERIFY_WITH_TIMEOUT(run({QStringLiteral("xwininfo"), QStringLiteral("-display"),
                                      display, QStringLiteral("-root"), QStringLiteral("-tree")})
                                     .contains(titled),
                                 5000);
        ::kill(server, SIGKILL);
        ::waitpid(server, nullptr, 0);
        QElapsedTimer ended;
        ended.start();
        // Where a program that outlives its display is stuck, for the report.
        QVERIFY2(program.waitForFinished(3000), qPrintable(whereStuck(program.processId())));
        // No abort, no core dump.
        QVERIFY2(program.exitStatus() == QProcess::NormalExit,
                 qPrintable(QStringLiteral("signal %1: %2")
                                .arg(program.exitCode())
                                .arg(QString::fromLocal8Bit(program.readAllStandardError()))));
        QVERIFY(ended.elapsed() < 3000);
    }
};

XSESSION_TEST_MAIN(TestBadEnvironments, 96)
#include "tst_badenvironments.moc"
