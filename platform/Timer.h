// SPDX-License-Identifier: MIT
#pragma once

#include <QBasicTimer>
#include <QObject>

namespace platform {

// A periodic timer that needs no start call: enabled from the start, it begins counting as soon as
// it has both an interval and a handler connected to fired(). An exception
// that escapes the handler is shown in the error box, and the timer goes on ticking.
class Timer : public QObject
{
    Q_OBJECT

public:
    explicit Timer(QObject *owner);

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

    QBasicTimer m_timer;
    int m_interval = 1000;
    bool m_hasHandler = false;
};

} // namespace platform
