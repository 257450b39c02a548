// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTimer>

#include <memory>
#include <utility>

namespace platform {

// The addresses the C library of D-Bus would use.
QByteArray systemBusAddress();
QByteArray sessionBusAddress();

// How long the session bus has to answer, from the moment it is asked: a bus daemon answers in a
// millisecond or two, and the start-up's own work before the toolkit starts overlaps the wait.
constexpr int sessionBusAnswerMs = 120;

// A bus that accepts connections and never answers (or whose daemon is stopped) holds up every
// program that connects to it for ever. The toolkit's accessibility bridge connects to the
// session bus on the window's thread while the window is built, so the bus is asked first:
// askSessionBus() starts the question in the background, and setAsideSilentSessionBus(), once
// the rest of the start-up before the toolkit is done, sets the bus aside for this run unless it
// has answered by the question's deadline. Without a question asked before, it asks one then.
// Returns the variables to set for it, which start-up's one writer of the environment sets.
void askSessionBus(int timeoutMs = sessionBusAnswerMs);
QList<std::pair<QByteArray, QByteArray>> setAsideSilentSessionBus(int timeoutMs
                                                                  = sessionBusAnswerMs);

// Without a session bus to be found, libdbus would start one for the accessibility bridge
// (dbus-launch), which stays running after the program and leaves a file in the home folder. It is
// set aside as a silent one is, and a screen reader's bus is then taken from where the desktop
// publishes it on the X display (empty: the one DISPLAY names), when it answers in time. Returns
// the variables to set for it.
QList<std::pair<QByteArray, QByteArray>> setAsideMissingSessionBus(const QByteArray &xDisplay,
                                                                   int timeoutMs = 500);

// What a thread that asks a bus shares with those who wait for its answer.
struct BusQuestion;

// Whether the bus at the address answers, asked without waiting: answered() follows once the bus
// has accepted the log-on and replied to the hello, silent() when it refused, hung up or said
// nothing within the time; one of them, once.
class BusProbe : public QObject
{
    Q_OBJECT

public:
    explicit BusProbe(const QByteArray &address, int timeoutMs, QObject *parent = nullptr);
    ~BusProbe() override;

signals:
    void answered();
    void silent();

private:
    void finish(bool reached);
    void stopListening();

    QTimer m_deadline;
    std::shared_ptr<BusQuestion> m_question;
    bool m_done = false;
};

} // namespace platform
