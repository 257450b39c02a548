// SPDX-License-Identifier: MIT
#include "Timer.h"

#include "ExceptionHandling.h"

#include <QMetaMethod>
#include <QTimerEvent>

#include <stdexcept>

namespace platform {

Timer::Timer(QObject *owner)
    : QObject(owner)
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
    // A coarse timer lets the system batch wake-ups; ticks that come late are not made up.
    m_timer.start(m_interval, Qt::CoarseTimer, this);
    if (!m_timer.isActive())
        throw std::runtime_error("Not enough timers available");
}

} // namespace platform
