// SPDX-License-Identifier: MIT
// Attacks on what the program follows: storms of writes where it watches, folders and links
// swapped under the watch, a locale service that floods it and never answers, a zone file that
// would block its reader. The window comes and ticks, the cost stays small, the last change is
// the one shown, and SIGTERM ends the program as always.
#include "tests/support/FileOperations.h"
#include "tests/support/Locale1Standin.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/Program.h"
#include "tests/support/TitlePatterns.h"
#include "xsession/Processes.h"
#include "xsession/XSession.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace testsupport;

namespace {

const QString anyTime = QStringLiteral("^ {15}\\S");

// A storm beside the watch costs the program at most this share of one processor: a wake-up a
// few times a second. Handling each event as it comes costs most of one.
constexpr double stormCpuShare = 0.1;
// How long a change under the watch may take to show: a new folder's file is waited for as for
// a writer (two seconds), then read.
constexpr int followMs = 4000;

const QByteArray english = "LC_TIME=en_US.UTF-8\n";
const QByteArray inFinnish = "LC_TIME=fi_FI.UTF-8\n";

bool run(const QString &command, const QStringList &arguments)
{
    return QProcess::execute(command, arguments) == 0;
}

} // namespace

class TestWatchAttacks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_bus.isRunning(), "dbus-daemon (Debian dbus) did not start"); }

    void attacks_data()
    {
        QTest::addColumn<QString>("attack");
        // Writes beside the file, or above a folder that is missing, are not the program's
        // business: they cost it next to nothing, however many.
        QTest::newRow("another file beside the locale file written without end")
            << "write storm beside";
        QTest::newRow("files beside the locale file written and closed without end")
            << "close storm beside";
        QTest::newRow("a file in the folder above a missing configuration folder written "
                      "without end")
            << "write storm above";
        // Followed as paths: what the file's path names after the swap is what counts.
        QTest::newRow("the configuration folder a link switched with ln -sfn") << "ln -sfn";
        QTest::newRow("the configuration folder a link switched with mv -T") << "mv -T";
        QTest::newRow("HOME renamed and made again") << "home made again";
        QTest::newRow("the folder removed and made again 100 times, a file in it held open")
            << "folder storm";
        // One question at a time, however many announcements.
        QTest::newRow("a locale service that announces without end and never answers")
            << "locale1 flood";
        // The C library would wait on these for ever before the window.
        QTest::newRow("TZ naming a named pipe") << "TZ=:fifo";
        QTest::newRow("TZ naming a named pipe under TZDIR") << "TZDIR fifo";
    }
    void attacks()
    {
        QFETCH(QString, attack);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString home = dir.filePath(QStringLiteral("home"));
        QString config = home + QStringLiteral("/config");
        QProcessEnvironment environment = environmentWith(
            {{QStringLiteral("LC_ALL"), {}},
             {QStringLiteral("LC_TIME"), {}},
             {QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8")},
             {QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), {}},
             {QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent")},
             {QStringLiteral("XDG_CONFIG_HOME"), config}});
        if (attack == u"home made again") {
            config = home + QStringLiteral("/.config");
            environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
            environment.insert(QStringLiteral("HOME"), home);
        }
        const QString conf = config + QStringLiteral("/locale.conf");
        if (attack.startsWith(u"ln") || attack.startsWith(u"mv")) {
            QVERIFY(writeInPlace(dir.filePath(QStringLiteral("a/locale.conf")), english));
            QVERIFY(QDir().mkpath(home));
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("a")), config));
        } else if (attack != u"write storm above") {
            QVERIFY(writeInPlace(conf, english));
        } else {
            QVERIFY(QDir().mkpath(home));
        }
        std::optional<Locale1Standin> service;
        if (attack == u"locale1 flood") {
            environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_bus.address());
            service.emplace(m_bus.address(), QStringList{QStringLiteral("LANG=en_US.UTF-8")});
            QVERIFY2(service->isReady(), "the locale service stand-in did not start");
        }
        const QString fifo = dir.filePath(QStringLiteral("zone"));
        if (attack.contains(u"fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
            if (attack.startsWith(u"TZDIR")) {
                environment.insert(QStringLiteral("TZDIR"), dir.path());
                environment.insert(QStringLiteral("TZ"), QStringLiteral("zone"));
            } else {
                environment.insert(QStringLiteral("TZ"), QStringLiteral(":") + fifo);
            }
        }

        Program program({}, environment);
        QVERIFY2(program.start(), "no window");
        const QString atStart = attack.contains(u"fifo") ? anyTime : twelveHourTitle;
        QVERIFY2(program.titleMatches(atStart, 3000), qPrintable(program.title()));

        if (attack.contains(u"storm") && attack != u"folder storm") {
            const QString folder = attack.endsWith(u"above") ? home : config;
            const QString other = folder + QStringLiteral("/other");
            // A writer that never stops, as far as the program can tell: a write a byte.
            const QStringList writer = attack.startsWith(u"close")
                ? QStringList{QStringLiteral("sh"), QStringLiteral("-c"),
                              QStringLiteral("i=0; while [ $i -lt 20000 ]; do echo x > \"$0.$((i "
                                             "% 4))\"; i=$((i + 1)); done"),
                              other}
                : QStringList{QStringLiteral("dd"),
                              QStringLiteral("if=/dev/zero"),
                              QStringLiteral("of=") + other,
                              QStringLiteral("bs=1"),
                              QStringLiteral("count=1000000"),
                              QStringLiteral("status=none")};
            const double before = program.cpuSeconds();
            QElapsedTimer storm;
            storm.start();
            QVERIFY(run(writer.first(), writer.mid(1)));
            const double seconds = double(storm.elapsed()) / 1000;
            const double used = program.cpuSeconds() - before;
            QVERIFY2(used <= stormCpuShare * seconds,
                     qPrintable(QStringLiteral("%1 s of processor time in a storm of %2 s")
                                    .arg(used)
                                    .arg(seconds)));
            // Still following its own file.
            QVERIFY(writeInPlace(conf, inFinnish));
            QVERIFY2(program.titleMatches(finnishTitle, followMs), qPrintable(program.title()));
        } else if (attack == u"ln -sfn" || attack == u"mv -T") {
            QVERIFY(writeInPlace(dir.filePath(QStringLiteral("b/locale.conf")), inFinnish));
            if (attack == u"ln -sfn") {
                QVERIFY(run(QStringLiteral("ln"),
                            {QStringLiteral("-sfn"), dir.filePath(QStringLiteral("b")), config}));
            } else {
                const QString link = home + QStringLiteral("/config.new");
                QVERIFY(QFile::link(dir.filePath(QStringLiteral("b")), link));
                QVERIFY(run(QStringLiteral("mv"), {QStringLiteral("-T"), link, config}));
            }
            QVERIFY2(program.titleMatches(finnishTitle, followMs), qPrintable(program.title()));
            // And the folder it names now is followed.
            QVERIFY(writeInPlace(conf, english));
            QVERIFY2(program.titleMatches(twelveHourTitle, followMs), qPrintable(program.title()));
        } else if (attack == u"home made again") {
            QVERIFY(QDir().rename(home, home + QStringLiteral(".old")));
            QVERIFY(writeInPlace(conf, inFinnish));
            QVERIFY2(program.titleMatches(finnishTitle, followMs), qPrintable(program.title()));
        } else if (attack == u"folder storm") {
            std::unique_ptr<QFile> held;
            for (int i = 0; i < 100; ++i) {
                QVERIFY(removeAll(config));
                QVERIFY(QDir().mkpath(config));
                held = std::make_unique<QFile>(config + QStringLiteral("/held"));
                QVERIFY(held->open(QIODevice::WriteOnly));
                QVERIFY(writeInPlace(conf, i % 2 ? english : inFinnish));
            }
            QVERIFY(writeInPlace(conf, inFinnish));
            QVERIFY2(program.titleMatches(finnishTitle, followMs), qPrintable(program.title()));
            // Settled on it: the title stays so.
            QVERIFY(program.titleTicked(2));
            QVERIFY2(program.titleMatches(finnishTitle, 0), qPrintable(program.title()));
        } else if (attack == u"locale1 flood") {
            QVERIFY2(service->asked(), "the program never asked the service");
            QVERIFY(service->command(QStringLiteral("mute")));
            const int before = service->calls();
            QVERIFY(service->command(QStringLiteral("flood\t2000")));
            // The program has read every announcement; what it asked meanwhile came before.
            const int pending = service->calls() - before;
            QVERIFY2(pending <= 1, qPrintable(QStringLiteral("%1 questions pending").arg(pending)));
            service.reset();
        } else {
            // The time in UTC, as the C library shows it for a zone file it cannot read.
            const QTime utc = QDateTime::currentDateTimeUtc().time();
            const QTime shown
                = QTime::fromString(program.title().trimmed(), QStringLiteral("h:mm:ss AP"));
            QVERIFY2(shown.isValid(), qPrintable(program.title()));
            QVERIFY2(qAbs(shown.secsTo(utc)) <= 5 || qAbs(shown.secsTo(utc)) >= 86400 - 5,
                     qPrintable(program.title()));
        }
        QVERIFY2(program.titleTicked(1), "the clock stopped");
        QVERIFY2(program.sendSignal(SIGTERM), "the program had ended");
        QCOMPARE(program.waitForExit(3000), 0);
    }

private:
    PrivateBus m_bus;
};

XSESSION_TEST_MAIN(TestWatchAttacks, 96)
#include "tst_watchattacks.moc"
