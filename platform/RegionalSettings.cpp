// SPDX-License-Identifier: MIT
#include "RegionalSettings.h"

#include "LocaleNames.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>

namespace platform {

namespace {

// What a locale file holds; a file that is missing, unreadable or a directory holds nothing.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    // A locale file is a few lines; anything bigger is not one.
    return file.read(64 * 1024);
}

QString nearestExistingDirectory(const QString &path)
{
    QDir dir = QFileInfo(path).dir();
    while (!dir.exists() && !dir.isRoot())
        dir.setPath(QFileInfo(dir.path()).path());
    return dir.path();
}

} // namespace

RegionalSettings::RegionalSettings(QObject *parent)
    : RegionalSettings(QProcessEnvironment::systemEnvironment(), defaultConfFiles(), parent)
{
    const QString systemBusSocket = QStringLiteral("/run/dbus/system_bus_socket");
    if (QFileInfo::exists(systemBusSocket)
        || qEnvironmentVariableIsSet("DBUS_SYSTEM_BUS_ADDRESS")) {
        QDBusConnection::systemBus().connect(
            QStringLiteral("org.freedesktop.locale1"), QStringLiteral("/org/freedesktop/locale1"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"),
            this, SLOT(reread()));
    }
}

RegionalSettings::RegionalSettings(const QProcessEnvironment &startEnvironment,
                                   const QStringList &confFiles, QObject *parent)
    : QObject(parent)
    , m_startEnvironment(startEnvironment)
    , m_confFiles(confFiles)
    , m_locale(localeNamed(timeLocaleName(startEnvironment)))
{
    for (const QString &path : m_confFiles)
        m_confContents.append(contentsOf(path));
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &RegionalSettings::checkFiles);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &RegionalSettings::checkFiles);
    watchFiles();
    QLocale::setDefault(m_locale.value_or(QLocale::c()));
}

QStringList RegionalSettings::defaultConfFiles()
{
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty())
        configHome = QDir::homePath() + QStringLiteral("/.config");
    return {configHome + QStringLiteral("/locale.conf"), QStringLiteral("/etc/locale.conf")};
}

void RegionalSettings::watchFiles()
{
    // A file that is replaced or deleted drops out of the watch, and one that does not exist yet
    // cannot be watched; its directory (or the nearest that exists) tells of both.
    QStringList paths;
    for (const QString &path : m_confFiles) {
        if (QFileInfo::exists(path))
            paths.append(path);
        paths.append(nearestExistingDirectory(path));
    }
    const QStringList watched = m_watcher.files() + m_watcher.directories();
    for (const QString &path : paths)
        if (!watched.contains(path))
            m_watcher.addPath(path);
}

void RegionalSettings::checkFiles()
{
    watchFiles();
    bool differs = false;
    for (qsizetype i = 0; i < m_confFiles.size(); ++i) {
        QByteArray contents = contentsOf(m_confFiles.at(i));
        if (contents != m_confContents.at(i)) {
            m_confContents[i] = std::move(contents);
            differs = true;
        }
    }
    // Other programs write beside the user's file; only a change of a locale file counts.
    if (differs)
        reread();
}

QString RegionalSettings::userDefaultLocaleName() const
{
    for (const QByteArray &contents : m_confContents) {
        const QString name = timeLocaleNameInConf(contents);
        if (!name.isEmpty())
            return name;
    }
    return timeLocaleName(m_startEnvironment);
}

void RegionalSettings::reread()
{
    m_locale = localeNamed(userDefaultLocaleName());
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
    emit changed();
}

} // namespace platform
