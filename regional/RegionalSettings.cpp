// SPDX-License-Identifier: MIT
#include "RegionalSettings.h"

#include "FileWatch.h"
#include "LocaleNames.h"
#include "platform/BusProbe.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QEvent>

namespace regional {

namespace {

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
    if (value.metaType() == QMetaType::fromType<QDBusVariant>())
        return assignmentsIn(value.value<QDBusVariant>().variant());
    if (value.metaType() == QMetaType::fromType<QDBusArgument>()) {
        const QDBusArgument argument = value.value<QDBusArgument>();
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

RegionalSettings::RegionalSettings(QObject *parent)
    : RegionalSettings(QProcessEnvironment::systemEnvironment(),
                       localeConfFiles(QProcessEnvironment::systemEnvironment()), true, parent)
{ }

RegionalSettings::RegionalSettings(const QProcessEnvironment &startEnvironment,
                                   const QStringList &confFiles, bool followBus, QObject *parent)
    : QObject(parent)
    , m_confFiles(confFiles)
    , m_choice(startEnvironment)
    , m_locale(localeNamed(m_choice.name()))
{
    QLocale::setDefault(m_locale.value_or(QLocale::c()));
    // With LC_ALL set nothing can change the locale, so nothing needs following.
    if (!m_choice.followsSources())
        return;
    // Watched before they are read, so that no change in between goes unseen.
    m_watch = new FileWatch(m_confFiles, this);
    connect(m_watch, &FileWatch::settled, this, &RegionalSettings::fileSettled);
    for (qsizetype i = 0; i < m_confFiles.size(); ++i)
        m_choice.setInitial(sourceOf(int(i)),
                            timeLocaleNameInConf(readSmallRegularFile(m_confFiles.at(i))));
    if (followBus)
        followSystemBus();
}

TimeLocaleChoice::Source RegionalSettings::sourceOf(int fileIndex) const
{
    return fileIndex == m_confFiles.size() - 1 ? TimeLocaleChoice::SystemFile
                                               : TimeLocaleChoice::UserFile;
}

void RegionalSettings::fileSettled(int index)
{
    follow(sourceOf(index), timeLocaleNameInConf(readSmallRegularFile(m_confFiles.at(index))));
}

void RegionalSettings::followSystemBus()
{
    // The toolkit's bus connection waits for the bus's answer, for ever if need be; so it is made
    // only once the bus has shown, without anyone waiting, that it answers.
    auto *probe = new platform::BusProbe(platform::systemBusAddress(), busAnswerMs, this);
    connect(probe, &platform::BusProbe::silent, probe, &QObject::deleteLater);
    connect(probe, &platform::BusProbe::answered, this, [this, probe] {
        probe->deleteLater();
        QDBusConnection bus = QDBusConnection::systemBus();
        if (!bus.isConnected())
            return;
        bus.connect(localeService, localePath, propertiesInterface,
                    QStringLiteral("PropertiesChanged"), QStringLiteral("sa{sv}as"), this,
                    SLOT(localeAnnounced(QString, QVariantMap, QStringList)));
        askSystemLocale(true);
    });
}

void RegionalSettings::askSystemLocale(bool initial)
{
    QDBusMessage get = QDBusMessage::createMethodCall(localeService, localePath,
                                                      propertiesInterface, QStringLiteral("Get"));
    get << localeService << QStringLiteral("Locale");
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::systemBus().asyncCall(get), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, initial](QDBusPendingCallWatcher *call) {
                call->deleteLater();
                const QDBusMessage reply = call->reply();
                if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
                    return;
                const QString name = timeLocaleNameAnnounced(reply.arguments().constFirst());
                if (name.isEmpty())
                    return;
                if (initial)
                    m_choice.setInitial(TimeLocaleChoice::SystemService, name);
                else
                    follow(TimeLocaleChoice::SystemService, name);
            });
}

void RegionalSettings::localeAnnounced(const QString &interface,
                                       const QVariantMap &changedProperties,
                                       const QStringList &invalidatedProperties)
{
    if (interface != localeService)
        return;
    const auto locale = changedProperties.constFind(QStringLiteral("Locale"));
    if (locale != changedProperties.constEnd()) {
        // An announcement that names no time locale is not one this program can follow.
        const QString name = timeLocaleNameAnnounced(*locale);
        if (!name.isEmpty())
            follow(TimeLocaleChoice::SystemService, name);
    } else if (invalidatedProperties.contains(QStringLiteral("Locale"))) {
        askSystemLocale(false);
    }
}

void RegionalSettings::follow(TimeLocaleChoice::Source source, const QString &timeLocale)
{
    if (!m_choice.update(source, timeLocale))
        return;
    m_locale = localeNamed(m_choice.name());
    apply();
}

void RegionalSettings::apply()
{
    QLocale::setDefault(m_locale.value_or(QLocale::c()));
    if (QCoreApplication *app = QCoreApplication::instance()) {
        // The application hands the new default to every widget that has no locale of its own.
        QEvent event(QEvent::LocaleChange);
        QCoreApplication::sendEvent(app, &event);
    }
    emit timeLocaleChanged(m_locale);
}

} // namespace regional
