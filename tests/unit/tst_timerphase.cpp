// SPDX-License-Identifier: MIT
// The timer's ticks on the wall clock's phase: due just after each whole and half second, checked
// with an injected clock by what the timer asks the event loop for, without waiting for a tick.
#include "platform/Timer.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTest>
#include <QTimerEvent>

namespace {

constexpr qint64 second = 1'000'000;
constexpr qint64 millisecond = 1000;
// A whole second of the wall clock, in microseconds since the epoch.
constexpr qint64 base = 1'780'000'000 * second;

qint64 injectedNow = base;
qint64 injectedClock()
{
    return injectedNow;
}

// The one timer the event loop counts for the object.
QAbstractEventDispatcher::TimerInfo armed(QObject *timer)
{
    const QList<QAbstractEventDispatcher::TimerInfo> timers
        = QAbstractEventDispatcher::instance()->registeredTimers(timer);
    return timers.size() == 1 ? timers.first() : QAbstractEventDispatcher::TimerInfo(-1, -1, {});
}

} // namespace

class TestTimerPhase : public QObject
{
    Q_OBJECT

private slots:
    void delayToNextTick_data()
    {
        QTest::addColumn<qint64>("now");
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("delay");
        QTest::newRow("on a whole second, the tick due too soon") << base << 500 << 502;
        QTest::newRow("as a tick is due") << base + 2 * millisecond << 500 << 500;
        QTest::newRow("within a half second") << base + 300 * millisecond << 500 << 202;
        QTest::newRow("just before a half second, rounded up") << base + 499'999 << 500 << 503;
        QTest::newRow("just after a half second") << base + 501 * millisecond << 500 << 501;
        QTest::newRow("before the epoch") << qint64(-1) << 500 << 503;
        QTest::newRow("a fifth of an interval before a tick")
            << base + 402 * millisecond << 500 << 100;
        QTest::newRow("less than a fifth") << base + 402 * millisecond + 1 << 500 << 600;
        QTest::newRow("a one-second timer") << base + 300 * millisecond << 1000 << 702;
    }
    void delayToNextTick()
    {
        QFETCH(qint64, now);
        QFETCH(int, interval);
        QFETCH(int, delay);
        QCOMPARE(platform::tickphase::delayToNextTick(now, interval), delay);
    }

    void onPhase_data()
    {
        QTest::addColumn<qint64>("now");
        QTest::addColumn<bool>("onPhase");
        QTest::newRow("due") << base + platform::tickphase::lead << true;
        QTest::newRow("as late as counts")
            << base + platform::tickphase::lead + platform::tickphase::tolerance << true;
        QTest::newRow("later") << base + platform::tickphase::lead + platform::tickphase::tolerance
                + 1 << false;
        QTest::newRow("after a half second") << base + 502'500 << true;
        QTest::newRow("before it is due") << base + 1999 << false;
        QTest::newRow("between") << base + 250 * millisecond << false;
    }
    void onPhase()
    {
        QFETCH(qint64, now);
        QFETCH(bool, onPhase);
        QCOMPARE(platform::tickphase::onPhase(now, 500), onPhase);
    }

    // Ticks at the given wall-clock times, and what the timer counts after each: the delay to
    // the next tick due, or whole intervals once a tick fell on the phase.
    void ticks_data()
    {
        QTest::addColumn<qint64>("startedAt");
        QTest::addColumn<int>("firstDelay");
        QTest::addColumn<QList<qint64>>("tickedAt");
        QTest::addColumn<QList<int>>("counting");
        const qint64 onTime = second + 2400;
        QTest::newRow("on time, then whole intervals")
            << base + 300 * millisecond << 202 << QList<qint64>{onTime, onTime + 500 * millisecond}
            << QList<int>{500, 500};
        QTest::newRow("late, as after a suspend or a busy moment")
            << base + 300 * millisecond << 202
            << QList<qint64>{second + 150 * millisecond, 1502 * millisecond}
            << QList<int>{352, 500};
        QTest::newRow("the clock set forward while on the phase")
            << base + 300 * millisecond << 202
            << QList<qint64>{onTime, 1602 * millisecond, 2002 * millisecond}
            << QList<int>{500, 400, 500};
        QTest::newRow("the clock set back a little")
            << base + 300 * millisecond << 202
            << QList<qint64>{second + 1000, second + 502 * millisecond} << QList<int>{501, 500};
        QTest::newRow("a clock that stands still")
            << base << 502 << QList<qint64>{0, 0, 0} << QList<int>{502, 502, 502};
    }
    void ticks()
    {
        QFETCH(qint64, startedAt);
        QFETCH(int, firstDelay);
        QFETCH(QList<qint64>, tickedAt);
        QFETCH(QList<int>, counting);
        injectedNow = startedAt;
        platform::Timer timer(nullptr, injectedClock);
        timer.setInterval(500);
        int fired = 0;
        connect(&timer, &platform::Timer::fired, this, [&] { ++fired; });
        QAbstractEventDispatcher::TimerInfo info = armed(&timer);
        QCOMPARE(info.interval, firstDelay);
        QCOMPARE(info.timerType, Qt::PreciseTimer);
        for (qsizetype i = 0; i < tickedAt.size(); ++i) {
            injectedNow = base + tickedAt[i];
            QTimerEvent tick(info.timerId);
            QCoreApplication::sendEvent(&timer, &tick);
            QCOMPARE(fired, i + 1);
            const QAbstractEventDispatcher::TimerInfo next = armed(&timer);
            QCOMPARE(next.interval, counting[i]);
            QCOMPARE(next.timerType, Qt::PreciseTimer);
            // A timer counting whole intervals on the phase is left as it is.
            if (info.interval == 500 && next.interval == 500)
                QCOMPARE(next.timerId, info.timerId);
            info = next;
        }
    }
};

QTEST_GUILESS_MAIN(TestTimerPhase)
#include "tst_timerphase.moc"
