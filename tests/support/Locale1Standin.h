// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace testsupport {

// The stand-in for systemd's locale service (locale1_standin.py) on the bus at the address given,
// holding the locale given, driven a line at a time. It ends with this object.
class Locale1Standin
{
public:
    Locale1Standin(const QString &busAddress, const QStringList &locale);
    ~Locale1Standin();
    Locale1Standin(const Locale1Standin &) = delete;
    Locale1Standin &operator=(const Locale1Standin &) = delete;

    // The program's environment where only the service on the bus at the address given tells the
    // time locale: en_US.UTF-8 in LANG under it, neither LC_ALL nor LC_TIME, no session bus.
    static QProcessEnvironment programEnvironment(const QString &busAddress);

    // Whether it owns the name and reads its lines.
    bool isReady() const { return m_ready; }
    // Whether a client has called it, by now or within a few seconds. A client's match for the
    // announcements went to the bus before the call, on the same connection, so it is in place.
    bool asked();
    // A line to the service (see the script for what they do); true once it is done and every
    // client that has called the service has read what it sent.
    bool command(const QString &line);
    // How many calls it has said it answered so far, counted as its lines are read.
    int calls() const { return m_calls; }
    // Ends it at once, as a service that crashes; the name it held is free again.
    void kill();

private:
    // The service's next line that is not a call it was asked; the calls are counted.
    QByteArray reply();

    QProcess m_process;
    bool m_ready = false;
    int m_calls = 0;
};

} // namespace testsupport
