// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <optional>

class QSocketNotifier;

namespace platform {

// The local socket a D-Bus address names: the first "unix:path=" or "unix:abstract=" entry of the
// list, unescaped; nothing when there is none.
struct BusSocket
{
    QByteArray name;
    bool abstract = false;
};
std::optional<BusSocket> busSocketOf(const QByteArray &address);

// What a client sends to log on to a bus and say hello, all at once; and whether what the bus sent
// back so far shows that it answers: it accepted the log-on and replied to the hello.
QByteArray busGreeting();
enum class BusAnswer { None, Answered, Refused };
BusAnswer busAnswerIn(const QByteArray &received);

// The addresses the C library of D-Bus would use.
QByteArray systemBusAddress();
QByteArray sessionBusAddress();

// Whether the bus at the address answers within the time; waits at most that long.
bool busAnswers(const QByteArray &address, int timeoutMs);

// A bus that accepts connections and never answers (or whose daemon is stopped) holds up every
// program that connects to it for ever. When the session bus does not answer within the time, it
// is set aside for this run, so that the toolkit's accessibility bridge, which connects to it
// while the window is built, cannot stop the program.
void setAsideSilentSessionBus(int timeoutMs = 500);

// The same question asked without waiting: answered() or silent() follows, once.
class BusProbe : public QObject
{
    Q_OBJECT

public:
    BusProbe(const QByteArray &address, int timeoutMs, QObject *parent = nullptr);
    ~BusProbe() override;

signals:
    void answered();
    void silent();

private:
    void finish(bool reached);
    void readable();
    void writable();

    int m_fd = -1;
    QByteArray m_unsent;
    QByteArray m_received;
    QSocketNotifier *m_readNotifier = nullptr;
    QSocketNotifier *m_writeNotifier = nullptr;
    QTimer m_deadline;
    bool m_done = false;
};

} // namespace platform
