// SPDX-License-Identifier: MIT
// The local time of day for the title: the same as the toolkit's, around changes of daylight saving
// time too, with the C library's zone brought up to date only when it can have changed.
#include "clock/LocalTime.h"
#include "clock/LocalTimeZone.h"

#include <QDateTime>
#include <QDeadlineTimer>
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

using titleclock::LocalTimeZone;

namespace {

bool zoneInstalled(const QByteArray &tz)
{
    // A rule written out needs no file.
    if (tz.isEmpty()
        || std::any_of(tz.begin(), tz.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return true;
    return QFile::exists(QStringLiteral("/usr/share/zoneinfo/") + QString::fromLatin1(tz));
}

bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(contents) == contents.size();
}

timespec modified(const QString &path)
{
    struct stat status = {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status.st_mtim;
}

bool setModified(const QString &path, timespec when)
{
    const timespec times[2] = {{0, UTIME_OMIT}, when};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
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

public:
    enum Change {
        Nothing,
        RewrittenLater,
        TouchedWithinTheSecond,
        ReplacedByRename,
        Removed,
        Created
    };
    Q_ENUM(Change)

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
        QCOMPARE(QDateTime::fromMSecsSinceEpoch(moment).time(), time);
        QCOMPARE(titleclock::localTime(moment), time);
    }

    void followsTZ()
    {
        // A change of TZ within the program shows at once, back and forth.
        constexpr qint64 noon = 1780315200000; // 2026-06-01 12:00 UTC
        const QList<QPair<QByteArray, QTime>> steps = {
            {"Asia/Tokyo", QTime(21, 0)}, {"Europe/Berlin", QTime(14, 0)}, {"", QTime(12, 0)},
            {"Asia/Tokyo", QTime(21, 0)}, {"UTC+3", QTime(9, 0)},          {"UTC+3", QTime(9, 0)},
        };
        for (const auto &[tz, time] : steps) {
            if (!zoneInstalled(tz))
                QSKIP("the zone is not installed (Debian tzdata)");
            qputenv("TZ", tz);
            QCOMPARE(titleclock::localTime(noon), time);
        }
    }

    void zoneLookedUpOnlyWhenItCanHaveChanged_data()
    {
        QTest::addColumn<bool>("tzSet"); // to UTC
        QTest::addColumn<bool>("fileAtFirst");
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("lookedUp");
        QTest::newRow("left alone") << false << true << Nothing << false;
        QTest::newRow("rewritten in place, later") << false << true << RewrittenLater << true;
        QTest::newRow("touched within the second")
            << false << true << TouchedWithinTheSecond << true;
        QTest::newRow("replaced by rename, same time and size")
            << false << true << ReplacedByRename << true;
        QTest::newRow("removed") << false << true << Removed << true;
        QTest::newRow("still missing") << false << false << Nothing << false;
        QTest::newRow("appearing") << false << false << Created << true;
        // The C library then does not read the file at all.
        QTest::newRow("TZ set, rewritten") << true << true << RewrittenLater << false;
        QTest::newRow("TZ set, replaced") << true << true << ReplacedByRename << false;
        QTest::newRow("TZ set, removed") << true << true << Removed << false;
        QTest::newRow("TZ set, appearing") << true << false << Created << false;
    }

    void zoneLookedUpOnlyWhenItCanHaveChanged()
    {
        QFETCH(bool, tzSet);
        QFETCH(bool, fileAtFirst);
        QFETCH(Change, change);
        QFETCH(bool, lookedUp);
        if (tzSet)
            qputenv("TZ", "UTC");
        else
            qunsetenv("TZ");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("localtime"));
        const QByteArray zone = "TZif2 a zone, as far as a stat can tell";
        if (fileAtFirst)
            QVERIFY(writeFile(path, zone));
        LocalTimeZone watch(QFile::encodeName(path));
        QVERIFY(watch.update()); // the first time, always
        QVERIFY(!watch.update());

        const timespec before = modified(path);
        switch (change) {
        case Nothing:
            break;
        case RewrittenLater:
            QVERIFY(writeFile(path, QByteArray(zone).replace('a', 'b')));
            QVERIFY(setModified(path, {before.tv_sec + 10, before.tv_nsec}));
            break;
        case TouchedWithinTheSecond:
            QVERIFY(setModified(path, {before.tv_sec, (before.tv_nsec + 1000) % 1000000000}));
            break;
        case ReplacedByRename: {
            const QString replacement = dir.filePath(QStringLiteral("localtime.new"));
            QVERIFY(writeFile(replacement, zone));
            QVERIFY(setModified(replacement, before));
            QVERIFY(std::rename(QFile::encodeName(replacement).constData(),
                                QFile::encodeName(path).constData())
                    == 0);
            break;
        }
        case Removed:
            QVERIFY(QFile::remove(path));
            break;
        case Created:
            QVERIFY(writeFile(path, zone));
            break;
        }
        QCOMPARE(watch.update(), lookedUp);
        QVERIFY(!watch.update()); // once is enough
    }

    void zoneLookedUpWhenTZChanges()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("localtime"));
        QVERIFY(writeFile(path, "TZif2"));
        LocalTimeZone watch(QFile::encodeName(path));
        qputenv("TZ", "Europe/Berlin");
        QVERIFY(watch.update());
        QVERIFY(!watch.update());
        qputenv("TZ", "Asia/Tokyo");
        QVERIFY(watch.update());
        QVERIFY(!watch.update());
        qputenv("TZ", "");
        QVERIFY(watch.update());
        QVERIFY(!watch.update());
        // The file, unchanged, is the zone again.
        qunsetenv("TZ");
        QVERIFY(watch.update());
        QVERIFY(!watch.update());
        qputenv("TZ", "");
        QVERIFY(watch.update());
    }

    // A zone named by its file in TZ is followed as the system's is with TZ unset: a new file
    // there is read at the next look.
    void zoneFileNamedByTZIsFollowed_data()
    {
        QTest::addColumn<QByteArray>("prefix");
        QTest::addColumn<bool>("renamedOver");
        QTest::newRow("TZ=:path, renamed over") << QByteArray(":") << true;
        QTest::newRow("TZ=:path, written in place") << QByteArray(":") << false;
        QTest::newRow("TZ=path, renamed over") << QByteArray() << true;
    }
    void zoneFileNamedByTZIsFollowed()
    {
        QFETCH(QByteArray, prefix);
        QFETCH(bool, renamedOver);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("localtime"));
        QVERIFY(QFile::copy(QStringLiteral("/usr/share/zoneinfo/Europe/Helsinki"), path));
        qputenv("TZ", prefix + QFile::encodeName(path));
        LocalTimeZone zone;
        QVERIFY(zone.update());
        QCOMPARE(utcOffsetNow(), 2 * 3600); // Helsinki in winter
        QFile tokyo(QStringLiteral("/usr/share/zoneinfo/Asia/Tokyo"));
        QVERIFY(tokyo.open(QIODevice::ReadOnly));
        if (renamedOver) {
            QVERIFY(writeFile(path + QStringLiteral(".new"), tokyo.readAll()));
            QVERIFY(std::rename(QFile::encodeName(path + QStringLiteral(".new")).constData(),
                                QFile::encodeName(path).constData())
                    == 0);
        } else {
            QVERIFY(writeFile(path, tokyo.readAll()));
        }
        QVERIFY(zone.update());
        QCOMPARE(utcOffsetNow(), 9 * 3600);
        // TZ is as it was, and as it was in between for anyone else.
        QCOMPARE(qgetenv("TZ"), prefix + QFile::encodeName(path));
        QVERIFY(!zone.update());
    }

    // A zone file that is there but is no regular file would hold the C library's reader, a
    // named pipe for ever. It counts as unreadable, which is UTC, until it is a file again.
    void zoneFileThatIsNoRegularFileIsUtc_data()
    {
        QTest::addColumn<QByteArray>("tz"); // %1 the named pipe's path; null for TZ unset
        QTest::addColumn<bool>("inTzdir");
        QTest::newRow("TZ=:path") << QByteArray(":%1") << false;
        QTest::newRow("TZ=path") << QByteArray("%1") << false;
        QTest::newRow("a name under TZDIR") << QByteArray(":zone") << true;
        QTest::newRow("TZ unset, the system's file") << QByteArray() << false;
    }
    void zoneFileThatIsNoRegularFileIsUtc()
    {
        QFETCH(QByteArray, tz);
        QFETCH(bool, inTzdir);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("zone"));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        const QByteArray given = QByteArray(tz).replace("%1", QFile::encodeName(path));
        const auto restoreTzdir = qScopeGuard([] { qunsetenv("TZDIR"); });
        if (inTzdir)
            qputenv("TZDIR", QFile::encodeName(dir.path()));
        qputenv("TZ", "Asia/Tokyo");
        ::tzset();
        if (tz.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", given);
        LocalTimeZone zone(QFile::encodeName(path));
        // A reader held in the pipe would be let go by a writer's open; none should be needed.
        std::atomic<bool> done = false;
        bool released = false;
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
        QVERIFY(zone.update());
        QCOMPARE(utcOffsetNow(), 0);
        done = true;
        watchdog.join();
        QVERIFY2(!released, "the zone's reader waited on the named pipe");
        QVERIFY(!zone.update());
        // A file again: TZ as it was, and the zone it names.
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::copy(QStringLiteral("/usr/share/zoneinfo/Asia/Tokyo"), path));
        QVERIFY(zone.update());
        // With TZ unset the C library reads the machine's own file, not the test's.
        if (!tz.isNull())
            QCOMPARE(utcOffsetNow(), 9 * 3600);
        QCOMPARE(qEnvironmentVariableIsSet("TZ"), !tz.isNull());
        QCOMPARE(qgetenv("TZ"), given);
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
