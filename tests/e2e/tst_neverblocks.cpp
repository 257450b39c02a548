// SPDX-License-Identifier: MIT
// Sources of regional settings that would block a reader for ever: a bus that accepts and never
// answers, a locale file that turns into a named pipe, a configuration folder that cannot be
// found. The window comes, the clock ticks, and SIGTERM ends the program as always.
#include "tests/support/PrivateBus.h"
#include "tests/support/Program.h"
#include "xsession/Processes.h"
#include "xsession/XSession.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace testsupport;

namespace {

const QString cTime = QStringLiteral("^ {15}([01]\\d|2[0-3]):[0-5]\\d:[0-5]\\d$");

QProcessEnvironment cEnvironment()
{
    // Only the system bus the test names, never the machine's own.
    return environmentWith(
        {{QStringLiteral("LC_ALL"), {}},
         {QStringLiteral("LC_TIME"), {}},
         {QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), {}},
         {QStringLiteral("LANG"), QStringLiteral("C")},
         {QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent")}});
}

bool ticks(const Program &program)
{
    const QString before = program.title();
    return QTest::qWaitFor([&] { return program.title() != before; }, 2500);
}

QString userLocaleConf()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/locale.conf");
}

} // namespace

class TestNeverBlocks : public QObject
{
    Q_OBJECT

private slots:
    void windowComesAndTicks_data()
    {
        QTest::addColumn<QString>("attack");
        QTest::newRow("a system bus that accepts and never answers") << "silent system bus";
        QTest::newRow("a stopped system bus daemon") << "stopped system bus";
        QTest::newRow("a system bus that greets and never replies") << "deaf system bus";
        QTest::newRow("a session bus that accepts and never answers") << "silent session bus";
        QTest::newRow("a stopped session bus daemon") << "stopped session bus";
        QTest::newRow("a relative XDG_CONFIG_HOME in a folder that cannot be searched")
            << "relative XDG_CONFIG_HOME";
        QTest::newRow("a relative HOME in a folder that cannot be searched") << "relative HOME";
    }
    void windowComesAndTicks()
    {
        QFETCH(QString, attack);
        QFile::remove(userLocaleConf());
        QProcessEnvironment environment = cEnvironment();
        std::unique_ptr<SilentSocket> silent;
        std::unique_ptr<PrivateBus> stopped;
        const QString variable = attack.contains(u"session")
            ? QStringLiteral("DBUS_SESSION_BUS_ADDRESS")
            : QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS");
        if (attack.startsWith(u"silent")) {
            silent = std::make_unique<SilentSocket>();
            QVERIFY(!silent->address().isEmpty());
            environment.insert(variable, silent->address());
        } else if (attack.startsWith(u"stopped") || attack.startsWith(u"deaf")) {
            stopped = std::make_unique<PrivateBus>(attack.startsWith(u"deaf"));
            QVERIFY2(stopped->isRunning(), "dbus-daemon (Debian dbus) did not start");
            if (attack.startsWith(u"stopped"))
                stopped->pause();
            environment.insert(variable, stopped->address());
        }

        QTemporaryDir dir;
        const QString locked = dir.filePath(QStringLiteral("locked"));
        QStringList arguments;
        QString command = Program::path();
        if (attack.startsWith(u"relative")) {
            QVERIFY(QDir().mkdir(locked));
            if (attack.contains(u"HOME") && !attack.contains(u"XDG")) {
                environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
                environment.insert(QStringLiteral("HOME"), QStringLiteral("home"));
            } else {
                environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("config"));
            }
            // The program starts inside the folder and may not search it: a shell locks it behind
            // itself, and without the capabilities to pass by permissions even root may not.
            arguments = {QStringLiteral("-c"),
                         QStringLiteral("cd \"$0\" && chmod 0 . && exec \"$@\""), locked};
            if (::geteuid() == 0)
                arguments << QStringLiteral("setpriv")
                          << QStringLiteral("--bounding-set=-dac_override,-dac_read_search");
            arguments << Program::path();
            command = QStringLiteral("sh");
        }
        Program program(arguments, environment);
        program.setProgram(command);
        const bool started = program.start();
        ::chmod(QFile::encodeName(locked).constData(), 0700);
        QVERIFY2(started, "no window");
        QVERIFY2(program.titleMatches(cTime, 3000), qPrintable(program.title()));
        QVERIFY(ticks(program));
        QVERIFY2(program.sendSignal(SIGTERM), "the program had ended");
        QCOMPARE(program.waitForExit(3000), 0);
    }

    void localeFileSwappedForANamedPipe()
    {
        // The file changes places with a named pipe over and over, as fast as it can, so that any
        // reader that checks the file first and opens it after meets the pipe in between.
        QFile::remove(userLocaleConf());
        const QString pipe = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/pipe");
        QFile::remove(pipe);
        QFile file(userLocaleConf());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("LANG=C\n");
        file.close();
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
        Program program({}, cEnvironment());
        QVERIFY(program.start());
        QVERIFY(program.titleMatches(cTime, 3000));

        const QByteArray from = QFile::encodeName(userLocaleConf());
        const QByteArray to = QFile::encodeName(pipe);
        QDeadlineTimer storm(1500);
        int swaps = 0;
        while (!storm.hasExpired() || swaps % 2 == 0) {
            QCOMPARE(
                ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE),
                0);
            ++swaps;
        }
        // Now the pipe holds the file's place.
        QVERIFY(ticks(program));
        QVERIFY(program.titleMatches(cTime, 1000));
        QVERIFY2(program.sendSignal(SIGTERM), "the program had ended");
        QCOMPARE(program.waitForExit(3000), 0);
        QFile::remove(userLocaleConf());
        QFile::remove(pipe);
    }
};

XSESSION_TEST_MAIN(TestNeverBlocks, 96)
#include "tst_neverblocks.moc"
