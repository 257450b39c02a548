// SPDX-License-Identifier: MIT
#pragma once

#include <QBasicTimer>
#include <QObject>

namespace platform {

// The wall clock, in microseconds since the epoch.
using WallClock = qint64 (*)();
qint64 systemWallClock();

// Where a timer's ticks fall on the wall clock: just after each multiple of the interval since the
// epoch (for 500 ms, the whole and half seconds), so that a clock reading at a tick already holds
// the new second.
namespace tickphase {

// How long after its boundary a tick is due, in microseconds: enough that a tick that fires on
// time never reads the second before.
constexpr qint64 lead = 2000;
// How far after its due time a tick may fall and still count as on time, in microseconds; a tick
// later than that, or one before its boundary, sets the phase again.
constexpr qint64 tolerance = 8000;

// The delay in whole milliseconds, rounded up, from the wall-clock time now to the next tick due
// at least a fifth of an interval from now.
int delayToNextTick(qint64 now, int interval);
// Whether a tick read at the wall-clock time now falls where the phase wants it.
bool onPhase(qint64 now, int interval);

} // namespace tickphase

// A periodic timer that needs no start call: enabled from the start, it begins counting as soon as
// it has both an interval and a handler connected to fired(). Its ticks keep to the wall clock's
// phase: each tick checks where it fell, and one that fell off (the clock was set, the machine
// slept, the program was held up) arms the timer for the next tick due, so ticks that came late
// are not made up. An exception that escapes the handler is shown in the error box, and the timer
// goes on ticking.
class Timer : public QObject
{
    Q_OBJECT

public:
    explicit Timer(QObject *owner, WallClock clock = systemWallClock);

    void setInterval(int milliseconds);
    int interval() const { return m_interval; }
    bool isActive() const { return m_timer.isActive(); }

signals:
    void fired(QObject *sender);

protected:
    void timerEvent(QTimerEvent *event) override;
    void connectNotify(const QMetaMethod &signal) override;

private:
    void update();
    bool arm(int milliseconds);
    void keepPhase();

    WallClock m_clock;
    QBasicTimer m_timer;
    int m_interval = 1000;
    // What the timer counts now: the delay to the first tick due, or the interval once ticks fall
    // on the phase.
    int m_armed = 0;
    bool m_hasHandler = false;
};

} // namespace platform
