// SPDX-License-Identifier: MIT
// A change of regional settings rewrites the title at once, not at the clock's next tick. The
// program runs on a clock that stands still, its timers' clock included (libfaketime), so that no
// tick ever comes: the title can take the new format only by being written again at the change.
// The change comes from the locale service, which the program reads without a timer of its own.
#include "tests/support/Locale1Standin.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/Program.h"
#include "xsession/Processes.h"
#include "xsession/XSession.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTest>

using namespace testsupport;

namespace {

const QString fakeTime = QStringLiteral("/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1");

} // namespace

class TestRegionalNow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!QFile::exists(fakeTime))
            QSKIP("libfaketime (Debian faketime) is not installed");
        // What the test stands on: on this clock, the timers' clock does not move either.
        QString still;
        runForStatus({QStringLiteral("/usr/bin/python3"), QStringLiteral("-c"),
                      QStringLiteral("import time\n"
                                     "start = time.monotonic()\n"
                                     "sum(range(1000000))\n"
                                     "print(time.monotonic() == start)")},
                     &still, 10000, environment(), QProcess::SeparateChannels);
        if (still.trimmed() != u"True")
            QSKIP("this libfaketime does not hold the monotonic clock still");
        QVERIFY2(m_bus.isRunning(), "dbus-daemon (Debian dbus) did not start");
        QFile::remove(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/locale.conf"));
    }

    void titleRewrittenAtTheChange()
    {
        Locale1Standin service(m_bus.address(), {QStringLiteral("LANG=en_US.UTF-8")});
        QVERIFY2(service.isReady(), "the stand-in service did not start");
        Program program({}, environment());
        QVERIFY(program.start());
        // Written at the first activation; the time never moves from there.
        QVERIFY2(program.titleMatches(QStringLiteral("^ {15}12:42:07 PM$"), 3000),
                 qPrintable(program.title()));
        QVERIFY2(service.asked(), "the program never asked the service");

        QVERIFY(
            service.command(QStringLiteral("set\t['LANG=en_US.UTF-8', 'LC_TIME=de_DE.UTF-8']")));
        QVERIFY2(program.titleMatches(QStringLiteral("^ {15}12:42:07$"), 3000),
                 qPrintable(program.title()));
        QVERIFY(
            service.command(QStringLiteral("set\t['LANG=en_US.UTF-8', 'LC_TIME=fi_FI.UTF-8']")));
        QVERIFY2(program.titleMatches(QStringLiteral("^ {15}12\\.42\\.07$"), 3000),
                 qPrintable(program.title()));
        QVERIFY(service.command(QStringLiteral("set\t['LANG=en_US.UTF-8']")));
        QVERIFY2(program.titleMatches(QStringLiteral("^ {15}12:42:07 PM$"), 3000),
                 qPrintable(program.title()));
    }

private:
    QProcessEnvironment environment() const
    {
        return environmentWith(
            {{QStringLiteral("LC_ALL"), {}},
             {QStringLiteral("LC_TIME"), {}},
             {QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8")},
             {QStringLiteral("TZ"), QStringLiteral("UTC")},
             {QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), {}},
             {QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_bus.address()},
             {QStringLiteral("LD_PRELOAD"), fakeTime},
             // Files keep their real times: with faked ones every font folder looks changed,
             // and fontconfig, run as root, would write the system's font caches anew, stale for
             // every other program.
             {QStringLiteral("NO_FAKE_STAT"), QStringLiteral("1")},
             // A time without '@' stands still; the monotonic clock, the timers', stands too.
             {QStringLiteral("FAKETIME"), QStringLiteral("2000-07-02 12:42:07")},
             {QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), {}},
             // The address sanitizer of a sanitized build wants to come first.
             {QStringLiteral("ASAN_OPTIONS"),
              qEnvironmentVariable("ASAN_OPTIONS") + QStringLiteral(":verify_asan_link_order=0")}});
    }

    PrivateBus m_bus;
};

XSESSION_TEST_MAIN(TestRegionalNow, 96)
#include "tst_regionalnow.moc"
