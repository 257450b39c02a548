// SPDX-License-Identifier: MIT
// The local time of day for the title: the same as the toolkit's, around changes of daylight saving
// time too, with the C library's zone read only when asked; and the zone TZ holds for the run.
#include "clock/LocalTime.h"
#include "clock/LocalTimeZone.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace {

bool zoneInstalled(const QByteArray &tz)
{
    // A rule written out needs no file.
    if (tz.isEmpty()
        || std::any_of(tz.begin(), tz.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return true;
    return QFile::exists(QStringLiteral("/usr/share/zoneinfo/") + QString::fromLatin1(tz));
}

constexpr qint64 berlinSummer = 1774746000000; // 2026-03-29 01:00 UTC, clocks go forward
constexpr qint64 berlinWinter = 1792890000000; // 2026-10-25 01:00 UTC, clocks go back
constexpr qint64 lordHoweSummer = 1791041400000; // 2026-10-03 15:30 UTC, half an hour forward
constexpr qint64 lordHoweWinter = 1775314800000; // 2026-04-04 15:00 UTC, half an hour back
constexpr qint64 hour = 3600 * 1000;

} // namespace

class TestLocalTime : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_tz = qgetenv("TZ"), m_tzSet = qEnvironmentVariableIsSet("TZ"); }

    void cleanup()
    {
        if (m_tzSet)
            qputenv("TZ", m_tz);
        else
            qunsetenv("TZ");
    }

    void sameAsTheToolkit_data()
    {
        QTest::addColumn<QByteArray>("tz");
        QTest::addColumn<qint64>("moment");
        QTest::addColumn<QTime>("time");
        const QByteArray berlin = "Europe/Berlin";
        QTest::newRow("Berlin, last of winter time")
            << berlin << berlinSummer - 1 << QTime(1, 59, 59, 999);
        QTest::newRow("Berlin, first of summer time") << berlin << berlinSummer << QTime(3, 0);
        QTest::newRow("Berlin, last of summer time")
            << berlin << berlinWinter - 1 << QTime(2, 59, 59, 999);
        QTest::newRow("Berlin, the hour again") << berlin << berlinWinter << QTime(2, 0);
        QTest::newRow("Berlin, the hour again, later")
            << berlin << berlinWinter + hour / 2 << QTime(2, 30);
        QTest::newRow("Berlin, winter after the hour again")
            << berlin << berlinWinter + hour << QTime(3, 0);
        QTest::newRow("Berlin, beyond the zone's table")
            << berlin << qint64(4118126400000) << QTime(14, 0); // 2100-07-01 12:00 UTC
        QTest::newRow("Berlin, before the epoch")
            << berlin << qint64(-302443200000) << QTime(13, 0); // 1960-06-01 12:00 UTC
        QTest::newRow("Berlin, the millisecond before the epoch")
            << berlin << qint64(-1) << QTime(0, 59, 59, 999);
        const QByteArray lordHowe = "Australia/Lord_Howe";
        QTest::newRow("Lord Howe, before half an hour forward")
            << lordHowe << lordHoweSummer - 1 << QTime(1, 59, 59, 999);
        QTest::newRow("Lord Howe, half an hour forward")
            << lordHowe << lordHoweSummer << QTime(2, 30);
        QTest::newRow("Lord Howe, before half an hour back")
            << lordHowe << lordHoweWinter - 1 << QTime(1, 59, 59, 999);
        QTest::newRow("Lord Howe, half an hour back") << lordHowe << lordHoweWinter << QTime(1, 30);
        // Winter is the zone's daylight saving time, one hour back.
        QTest::newRow("Dublin, spring")
            << QByteArray("Europe/Dublin") << berlinSummer << QTime(2, 0);
        QTest::newRow("Dublin, autumn")
            << QByteArray("Europe/Dublin") << berlinWinter << QTime(1, 0);
        QTest::newRow("a rule written out")
            << QByteArray("CET-1CEST,M3.5.0,M10.5.0/3") << berlinSummer << QTime(3, 0);
        QTest::newRow("empty, which is UTC")
            << QByteArray("") << berlinSummer + 1234 << QTime(1, 0, 1, 234);
        // The zone that counts leap seconds: the last second of 2016 is 23:59:60 there.
        QTest::newRow("a leap second")
            << QByteArray("right/UTC") << qint64(1483228799 + 27) * 1000 + 250
            << QTime(0, 0, 0, 250);
    }

    void sameAsTheToolkit()
    {
        QFETCH(QByteArray, tz);
        QFETCH(qint64, moment);
        QFETCH(QTime, time);
        if (!zoneInstalled(tz))
            QSKIP("the zone is not installed (Debian tzdata)");
        qputenv("TZ", tz);
        ::tzset();
        QCOMPARE(QDateTime::fromMSecsSinceEpoch(moment).time(), time);
        QCOMPARE(titleclock::localTime(moment), time);
    }

    // What TZ holds for the run: left alone unless the zone file it leads the C library to is
    // there and is no regular file, which would hold the C library's reader (a named pipe for
    // ever). That is UTC, with no file read.
    void timeZoneToSet_data()
    {
        QTest::addColumn<QByteArray>("tz"); // %1 the test's zone path; null for TZ unset
        QTest::addColumn<QString>("zone"); // what is at that path
        QTest::addColumn<bool>("inTzdir");
        QTest::addColumn<QByteArray>("set");
        const QByteArray utc = ":";
        QTest::newRow("TZ=:path, a named pipe") << QByteArray(":%1") << "pipe" << false << utc;
        QTest::newRow("TZ=path, a named pipe") << QByteArray("%1") << "pipe" << false << utc;
        QTest::newRow("a name under TZDIR, a named pipe")
            << QByteArray(":zone") << "pipe" << true << utc;
        QTest::newRow("TZ unset, the system's file a named pipe")
            << QByteArray() << "pipe" << false << utc;
        QTest::newRow("TZ=:path, a folder") << QByteArray(":%1") << "folder" << false << utc;
        QTest::newRow("TZ=:path, a file") << QByteArray(":%1") << "file" << false << QByteArray();
        QTest::newRow("TZ unset, the system's file a file")
            << QByteArray() << "file" << false << QByteArray();
        QTest::newRow("TZ=:path, missing")
            << QByteArray(":%1") << "missing" << false << QByteArray();
        QTest::newRow("TZ empty, which is UTC")
            << QByteArray("") << "pipe" << false << QByteArray();
        QTest::newRow("a rule written out")
            << QByteArray("CET-1CEST,M3.5.0,M10.5.0/3") << "pipe" << false << QByteArray();
    }
    void timeZoneToSet()
    {
        QFETCH(QByteArray, tz);
        QFETCH(QString, zone);
        QFETCH(bool, inTzdir);
        QFETCH(QByteArray, set);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("zone"));
        if (zone == u"pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        else if (zone == u"folder")
            QVERIFY(QDir().mkdir(path));
        else if (zone == u"file")
            QVERIFY(QFile::copy(QStringLiteral("/usr/share/zoneinfo/Asia/Tokyo"), path));
        const auto restoreTzdir = qScopeGuard([] { qunsetenv("TZDIR"); });
        if (inTzdir)
            qputenv("TZDIR", QFile::encodeName(dir.path()));
        const QByteArray given = QByteArray(tz).replace("%1", QFile::encodeName(path));
        // A reader held in the pipe would be let go by a writer's open; none should be needed.
        std::atomic<bool> done = false;
        std::atomic<bool> released = false;
        std::thread watchdog([&] {
            QDeadlineTimer deadline(5000);
            while (!done && !deadline.hasExpired())
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (done)
                return;
            released = true;
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        });
        // Long enough to be answered on the busiest machine: only a file system that stalls
        // takes longer.
        const QByteArray found = titleclock::timeZoneToSet(
            tz.isNull() ? nullptr : given.constData(), 5000, QFile::encodeName(path));
        done = true;
        watchdog.join();
        QVERIFY2(!released, "the zone's reader waited on the named pipe");
        QCOMPARE(found, set);
        QCOMPARE(found.isNull(), set.isNull());
        // UTC from no file, as the C library reads it.
        if (!set.isNull()) {
            qputenv("TZ", found);
            ::tzset();
            QCOMPARE(utcOffsetNow(), 0);
        }
    }

    // The zone the C library has read stays the title's until the C library reads it again,
    // which a call for the time never makes it do.
    void zoneReadOnlyWhenAsked()
    {
        constexpr qint64 noon = 1780315200000; // 2026-06-01 12:00 UTC
        if (!zoneInstalled("Asia/Tokyo"))
            QSKIP("the zone is not installed (Debian tzdata)");
        qputenv("TZ", "Asia/Tokyo");
        ::tzset();
        QCOMPARE(titleclock::localTime(noon), QTime(21, 0));
        qputenv("TZ", "UTC+3");
        QCOMPARE(titleclock::localTime(noon), QTime(21, 0));
        ::tzset();
        QCOMPARE(titleclock::localTime(noon), QTime(9, 0));
    }

private:
    static int utcOffsetNow()
    {
        const time_t now = 1767225600; // 2026-01-01 00:00 UTC
        struct tm local = {};
        return ::localtime_r(&now, &local) ? int(local.tm_gmtoff) : -1;
    }

    QByteArray m_tz;
    bool m_tzSet = false;
};

QTEST_GUILESS_MAIN(TestLocalTime)
#include "tst_localtime.moc"
