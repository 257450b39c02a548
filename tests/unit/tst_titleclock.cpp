// SPDX-License-Identifier: MIT
// Writing the title: only when it changes, without allocating when it does not, and on a tick only
// when the wall clock's second or the settings have changed.
#include "clock/LocalTime.h"
#include "clock/TitleClock.h"
#include "tests/support/AllocationCounter.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

using namespace titleclock;

namespace {

// The local time a tick asks for, and how often it asked.
int localTimeReads = 0;
// Passed to tick as its local-time function, so localTimeReads shows whether tick asked at all.
// For noon it gives 14:00:00, which is why the titles below say 2:00:00 pm.
QTime localTimeOf(qint64 msecsSinceEpoch)
{
    ++localTimeReads;
    // A zone two hours ahead, in whole seconds like every zone.
    return QTime(0, 0).addMSecs(int((msecsSinceEpoch + 2 * 3600 * 1000) % (24 * 3600 * 1000)));
}

constexpr qint64 noon = 1780315200000; // 2026-06-01 12:00:00 UTC

// The program's own local time, and what it allocated.
long localTimeAllocations = 0;
QTime countedLocalTime(qint64 msecsSinceEpoch)
{
    // Taking the difference around this one call leaves out what the rest of the tick allocates,
    // such as setting the new title.
    const long before = testsupport::allocations::soFar();
    const QTime time = titleclock::localTime(msecsSinceEpoch);
    localTimeAllocations += testsupport::allocations::soFar() - before;
    return time;
}

} // namespace

// Each test makes its own window and clock, so no remembered second or text passes between them.
// The counters above are shared by the whole file, so a test that compares one sets it to zero
// first.
class TestTitleClock : public QObject
{
    Q_OBJECT

private slots:
    void writesOnlyWhenTheTitleChanges()
    {
        QWidget window;
        TitleClock clock;
        const TimeFormatSettings settings = TimeFormatSettings::fallback();
        QVERIFY(clock.refresh(window, settings, QTime(21, 5, 3, 100)));
        QCOMPARE(window.windowTitle(), QStringLiteral("               9:05:03 pm"));
        // Half a second later the same second: nothing to write.
        QVERIFY(!clock.refresh(window, settings, QTime(21, 5, 3, 600)));
        // Only 500 ms after the last call, but past a second boundary: what counts is the second
        // shown, not the time elapsed.
        QVERIFY(clock.refresh(window, settings, QTime(21, 5, 4, 100)));
        QCOMPARE(window.windowTitle(), QStringLiteral("               9:05:04 pm"));
    }

    void refreshThatChangesNothingAllocatesNothing()
    {
        // The counter sees allocations at all.
        testsupport::allocations::start();
        // Without this check, the zero expected below could also come from a counter that counts
        // nothing.
        const QString probe(100, u'x');
        QVERIFY(testsupport::allocations::stop() > 0);

        QWidget window;
        TitleClock clock;
        TimeFormatSettings settings = TimeFormatSettings::fallback();
        // The times below are in the morning, so this long designator is part of the text that is
        // compared.
        settings.amDesignator = QStringLiteral("vormittags, sehr lang");
        QVERIFY(clock.refresh(window, settings, QTime(9, 5, 3)));
        // The tick right after a change too: the buffer must not be shared with the title.
        testsupport::allocations::start();
        const bool changed = clock.refresh(window, settings, QTime(9, 5, 3, 500));
        // Counting stops before the checks, so whatever they allocate is left out.
        const long allocated = testsupport::allocations::stop();
        QVERIFY(!changed);
        QCOMPARE(allocated, 0);
    }

    void tickReadsTheLocalTimeOnlyWhenTheTextCanChange_data()
    {
        QTest::addColumn<QList<qint64>>("moments"); // milliseconds after noon, one tick each
        QTest::addColumn<QList<int>>("reads"); // local-time reads after each tick
        QTest::addColumn<QString>("title");
        QTest::newRow("first tick")
            << QList<qint64>{250} << QList<int>{1} << QStringLiteral("               2:00:00 pm");
        QTest::newRow("same second") << QList<qint64>{0, 500, 999} << QList<int>{1, 1, 1}
                                     << QStringLiteral("               2:00:00 pm");
        // 600 and 1600 are the first ticks of one second and the last of the next: the reads rise
        // at 1100 and 2100 only, where the whole second changes.
        QTest::newRow("next second")
            << QList<qint64>{600, 1100, 1600, 2100} << QList<int>{1, 2, 2, 3}
            << QStringLiteral("               2:00:02 pm");
        // Going from 1500 to 500 enters an earlier second, which must be read again: the test is
        // for a different second, not a later one.
        QTest::newRow("clock stepped back") << QList<qint64>{1500, 500, 700} << QList<int>{1, 2, 2}
                                            << QStringLiteral("               2:00:00 pm");
        // One millisecond before noon still belongs to 13:59:59 local time, so the tick at 0 reads
        // again although almost no time has passed.
        QTest::newRow("before the epoch's second")
            << QList<qint64>{-1, 0, 999} << QList<int>{1, 2, 2}
            << QStringLiteral("               2:00:00 pm");
    }

    void tickReadsTheLocalTimeOnlyWhenTheTextCanChange()
    {
        QFETCH(QList<qint64>, moments);
        QFETCH(QList<int>, reads);
        QFETCH(QString, title);
        QWidget window;
        TitleClock clock;
        localTimeReads = 0;
        for (qsizetype i = 0; i < moments.size(); ++i) {
            // The settings are equal on each pass, so only the moment can make tick read the time.
            // The reads add up over a row, which therefore needs one entry in reads for each
            // moment.
            clock.tick(window, TimeFormatSettings::fallback(), noon + moments.at(i), localTimeOf);
            QCOMPARE(localTimeReads, reads.at(i));
        }
        QCOMPARE(window.windowTitle(), title);
    }

    void tickAfterASettingsChangeRefreshesInTheSameSecond()
    {
        QWidget window;
        TitleClock clock;
        QVERIFY(clock.tick(window, TimeFormatSettings::fallback(), noon, localTimeOf));
        const auto settings = TimeFormatSettings::fromPattern(
            QStringLiteral("HH.mm"), QStringLiteral("AM"), QStringLiteral("PM"));
        // 400 ms later the second is the same, so only the changed settings can make this tick
        // write.
        QVERIFY(clock.tick(window, settings, noon + 400, localTimeOf));
        // The pattern has no seconds, yet the title shows them, set off by the pattern's own dot.
        QCOMPARE(window.windowTitle(), QStringLiteral("               14.00.00"));
    }

    void tickInTheSameSecondAllocatesNothing()
    {
        QWidget window;
        TitleClock clock;
        TimeFormatSettings settings = TimeFormatSettings::fallback();
        QVERIFY(clock.tick(window, settings, noon, localTimeOf));
        testsupport::allocations::start();
        const bool changed = clock.tick(window, settings, noon + 500, localTimeOf);
        const long allocated = testsupport::allocations::stop();
        QVERIFY(!changed);
        QCOMPARE(allocated, 0);
    }

    void tickThatChangesTheTitleFindsTheLocalTimeWithoutAllocating_data()
    {
        QTest::addColumn<QByteArray>("tz"); // unset when empty
        QTest::newRow("the system's zone") << QByteArray();
        QTest::newRow("TZ set") << QByteArray("Europe/Berlin");
    }

    void tickThatChangesTheTitleFindsTheLocalTimeWithoutAllocating()
    {
        QFETCH(QByteArray, tz);
        const QByteArray savedTz = qgetenv("TZ");
        // Kept apart from the value, because qgetenv gives an empty array both for an unset
        // variable and for one set to nothing.
        const bool tzWasSet = qEnvironmentVariableIsSet("TZ");
        if (tz.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", tz);
        QWidget window;
        TitleClock clock;
        const TimeFormatSettings settings = TimeFormatSettings::fallback();
        QVERIFY(clock.tick(window, settings, noon, countedLocalTime));
        testsupport::allocations::start();
        // Set to zero after the first tick, so anything allocated once on first use of the zone is
        // not counted.
        localTimeAllocations = 0;
        const bool changed = clock.tick(window, settings, noon + 1000, countedLocalTime);
        // The total is dropped, as a changed title may allocate; only the share of the local-time
        // call is checked.
        testsupport::allocations::stop();
        // Restored before the two checks below, since a failed check leaves the function at once.
        if (tzWasSet)
            qputenv("TZ", savedTz);
        else
            qunsetenv("TZ");
        QVERIFY(changed);
        QCOMPARE(localTimeAllocations, 0);
    }
};

// The tests create widgets, which need the QApplication this main makes.
QTEST_MAIN(TestTitleClock)
#include "tst_titleclock.moc"
