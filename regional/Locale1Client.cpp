// SPDX-License-Identifier: MIT
#include "Locale1Client.h"

#include "LocaleNames.h"
#include "platform/BusProbe.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>

#include <optional>

namespace regional {

namespace {

// Fetches the time locale from the system bus's locale service and passes on its later changes.
// Construction only starts a probe; once the bus has answered it, the change signal is subscribed
// to and then the present value asked for. Replies and announcements go through the same parsing,
// where an empty name means nothing usable came and no signal is emitted. Two flags keep a single
// question under way and fold requests made meanwhile into one more.
const QString localeService = QStringLiteral("org.freedesktop.locale1");
const QString localePath = QStringLiteral("/org/freedesktop/locale1");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// A bus that has not answered by then is taken for one that never will.
constexpr int busAnswerMs = 10000;

// The locale service's Locale property: a list of KEY=VALUE strings, nothing else.
std::optional<QStringList> assignmentsIn(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QStringList>())
        return value.toStringList();
    // Properties.Get answers with a variant, so the list comes wrapped; the recursion takes off
    // one wrapper per call.
    if (value.metaType() == QMetaType::fromType<QDBusVariant>())
        return assignmentsIn(value.value<QDBusVariant>().variant());
    if (value.metaType() == QMetaType::fromType<QDBusArgument>()) {
        const QDBusArgument argument = value.value<QDBusArgument>();
        // Extraction goes by the argument's type, so the signature is checked first; anything but
        // a list of strings ends as nullopt.
        if (argument.currentSignature() == u"as") {
            QStringList list;
            argument >> list;
            return list;
        }
    }
    return std::nullopt;
}

QString timeLocaleNameAnnounced(const QVariant &value)
{
    const std::optional<QStringList> assignments = assignmentsIn(value);
    return assignments ? timeLocaleNameInAssignments(*assignments) : QString();
}

} // namespace

Locale1Client::Locale1Client(QObject *parent)
    : QObject(parent)
{
    followOnceAnswering();
}

void Locale1Client::followOnceAnswering()
{
    auto *probe = new platform::BusProbe(platform::systemBusAddress(), busAnswerMs, this);
    // After silence nothing is tried again: no connection is made and this object stays without a
    // locale to report.
    connect(probe, &platform::BusProbe::silent, probe, &QObject::deleteLater);
    connect(probe, &platform::BusProbe::answered, this, [this, probe] {
        probe->deleteLater();
        QDBusConnection bus = QDBusConnection::systemBus();
        if (!bus.isConnected())
            return;
        // Subscribed before the question below is sent: a change made earlier shows in the reply,
        // a later one comes as a signal. The SLOT text is matched at run time, so it has to change
        // together with the slot's parameters and the D-Bus signature.
        bus.connect(localeService, localePath, propertiesInterface,
                    QStringLiteral("PropertiesChanged"), QStringLiteral("sa{sv}as"), this,
                    SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
        askLocale(true);
    });
}

void Locale1Client::askLocale(bool initial)
{
    // An owner that announces without end and never answers would otherwise pile up questions.
    if (m_asking) {
        // A flag, not a count: five requests during one question lead to a single further one.
        m_askAgain = true;
        return;
    }
    m_asking = true;
    QDBusMessage get = QDBusMessage::createMethodCall(localeService, localePath,
                                                      propertiesInterface, QStringLiteral("Get"));
    get << localeService << QStringLiteral("Locale");
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::systemBus().asyncCall(get), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, initial](QDBusPendingCallWatcher *call) {
                call->deleteLater();
                // Cleared before the repeat below, which would otherwise only set m_askAgain again
                // and send nothing.
                m_asking = false;
                const QDBusMessage reply = call->reply();
                // An error reply, such as a timeout, gives an empty name, yet a pending repeat is
                // still sent.
                const QString name
                    = reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1
                    ? timeLocaleNameAnnounced(reply.arguments().constFirst())
                    : QString();
                if (!name.isEmpty()) {
                    if (initial)
                        emit initialTimeLocale(name);
                    else
                        emit timeLocaleAnnounced(name);
                }
                if (m_askAgain) {
                    // What the service holds now answers every announcement since.
                    m_askAgain = false;
                    askLocale(false);
                }
            });
}

void Locale1Client::propertiesChanged(const QString &interface,
                                      const QVariantMap &changedProperties,
                                      const QStringList &invalidatedProperties)
{
    // The service's main interface bears the same name as its bus name, so one constant serves for
    // both.
    if (interface != localeService)
        return;
    const auto locale = changedProperties.constFind(QStringLiteral("Locale"));
    if (locale != changedProperties.constEnd()) {
        // An announcement that names no time locale is not one this program can follow.
        const QString name = timeLocaleNameAnnounced(*locale);
        if (!name.isEmpty())
            emit timeLocaleAnnounced(name);
    } else if (invalidatedProperties.contains(QStringLiteral("Locale"))) {
        // An invalidated property is announced without its value, which therefore has to be
        // fetched.
        askLocale(false);
    }
}

} // namespace regional
