// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace regional {

// A client of systemd's locale service, org.freedesktop.locale1, on the system bus: the time
// locale it holds at the start, and each one it announces later. The toolkit's bus connection
// waits for the bus's answer, for ever if need be; so it is made only once the bus has shown,
// without anyone waiting, that it answers. Announcements count only from the service's owner and
// only with the signature sa{sv}as; a Locale that is not a list of strings, or names no time
// locale, says nothing.
class Locale1Client : public QObject
{
    Q_OBJECT

public:
    explicit Locale1Client(QObject *parent = nullptr);

signals:
    // The time locale the service holds when the program first asks.
    void initialTimeLocale(const QString &name);
    // A time locale the service has announced since, or holds when asked again.
    void timeLocaleAnnounced(const QString &name);

private slots:
    // A slot by name, since the bus connects by signature.
    void propertiesChanged(const QString &interface, const QVariantMap &changedProperties,
                           const QStringList &invalidatedProperties);

private:
    void followOnceAnswering();
    void askLocale(bool initial);

    bool m_asking = false;
    bool m_askAgain = false;
};

} // namespace regional
