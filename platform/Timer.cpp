// SPDX-License-Identifier: MIT
#include "Timer.h"

#include "ExceptionHandling.h"

#include <QMetaMethod>
#include <QTimerEvent>

#include <chrono>
#include <stdexcept>

namespace platform {

namespace {

constexpr qint64 microsecondsPerMillisecond = 1000;

// Where the time now lies after the boundary its tick is due from, in microseconds.
qint64 sinceDue(qint64 now, int interval)
{
    const qint64 period = qint64(interval) * microsecondsPerMillisecond;
    const qint64 shifted = now - tickphase::lead;
    // The remainder of a time before the epoch is negative; the phase is the same.
    return ((shifted % period) + period) % period;
}

} // namespace

qint64 systemWallClock()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

namespace tickphase {

int delayToNextTick(qint64 now, int interval)
{
    const qint64 period = qint64(interval) * microsecondsPerMillisecond;
    qint64 until = period - sinceDue(now, interval);
    // A tick due sooner than a fifth of a period is left out for the one after, so that a clock
    // that stands still or steps back never has the timer racing.
    if (until < period / 5)
        until += period;
    // Rounded up, so that the tick is never early; a tick due this very moment waits a period.
    return int((until + microsecondsPerMillisecond - 1) / microsecondsPerMillisecond);
}

bool onPhase(qint64 now, int interval)
{
    return sinceDue(now, interval) <= tolerance;
}

} // namespace tickphase

Timer::Timer(QObject *owner, WallClock clock)
    : QObject(owner)
    , m_clock(clock)
{ }

void Timer::setInterval(int milliseconds)
{
    m_interval = milliseconds;
    update();
}

void Timer::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer.timerId())
        return QObject::timerEvent(event);
    keepPhase();
    try {
        emit fired(this);
    } catch (...) {
        // A timer is not delivered again while its own event is being handled, so the box waits
        // until this event is over; the timer then keeps ticking while the box is open.
        showExceptionLater(std::current_exception());
    }
}

void Timer::connectNotify(const QMetaMethod &signal)
{
    if (signal == QMetaMethod::fromSignal(&Timer::fired)) {
        m_hasHandler = true;
        update();
    }
}

void Timer::update()
{
    m_timer.stop();
    if (m_interval <= 0 || !m_hasHandler)
        return;
    if (!arm(tickphase::delayToNextTick(m_clock(), m_interval)))
        throw std::runtime_error("Not enough timers available");
}

bool Timer::arm(int milliseconds)
{
    // A precise timer keeps the phase it was started with from tick to tick; a coarse one may
    // move each tick by up to a twentieth of the interval.
    m_timer.start(milliseconds, Qt::PreciseTimer, this);
    m_armed = milliseconds;
    return m_timer.isActive();
}

void Timer::keepPhase()
{
    // Once the ticks fall on the phase, the timer counts whole intervals and is left alone, so
    // that a tick costs nothing more than itself; the wall clock and the monotonic clock the
    // timer counts by run at the same rate until the clock is set or the machine sleeps.
    const qint64 now = m_clock();
    const bool onPhase = tickphase::onPhase(now, m_interval);
    if (onPhase && m_armed == m_interval)
        return;
    const int next = onPhase ? m_interval : tickphase::delayToNextTick(now, m_interval);
    if (!arm(next))
        showExceptionLater(
            std::make_exception_ptr(std::runtime_error("Not enough timers available")));
}

} // namespace platform
