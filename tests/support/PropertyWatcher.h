// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>

#include <thread>

struct xcb_connection_t;

namespace testsupport {

// Watches one text property of every top-level window that is made from now on, from the moment
// the window exists: on a connection and a thread of its own, so that every value is read the
// moment the X server announces it, whatever the test's own thread is doing.
class PropertyWatcher
{
public:
    explicit PropertyWatcher(const QByteArray &property);
    ~PropertyWatcher();
    PropertyWatcher(const PropertyWatcher &) = delete;
    PropertyWatcher &operator=(const PropertyWatcher &) = delete;

    bool isWatching() const { return m_connection != nullptr; }

    // Every value the window's property was read with from the moment a window manager manages the
    // window (sets its WM_STATE), the first read at that moment, oldest first: what the window
    // manager and the task bars can see. An unset property reads as an empty text. The window is
    // an id as xdotool prints it.
    QStringList valuesOnceManaged(const QString &window) const;

private:
    void watch();

    struct Reading
    {
        quint32 window;
        QString value;
        bool managed;
    };

    xcb_connection_t *m_connection = nullptr;
    quint32 m_property = 0;
    quint32 m_wmState = 0;
    quint32 m_wakeWindow = 0;
    std::thread m_thread;
    mutable QMutex m_mutex;
    QList<Reading> m_readings;
};

} // namespace testsupport
