// SPDX-License-Identifier: MIT
#pragma once

#include "TimeLocaleChoice.h"

#include <QLocale>
#include <QObject>
#include <QProcessEnvironment>
#include <QStringList>

#include <optional>

class QThread;

namespace regional {

class SettingsFiles;

// The user's regional settings. At start they come from the environment (LC_ALL, LC_TIME, LANG).
// Linux desktops announce no change of them to running programs, so this follows the files they are
// kept in (the user's and the system's locale.conf) and, where a system bus runs, systemd's
// locale1 service, as TimeLocaleChoice decides; and, with TZ unset, the system's time zone file,
// which the C library reads. Nothing here ever waits: the files are read and watched on a thread
// of their own (SettingsFiles), which a file system that never answers may hold for good without
// holding up the window or the program's end, and the bus is reached in the background. On a
// change the new locale becomes the application's default, the widgets are told, and
// timeLocaleChanged() is emitted.
class RegionalSettings : public QObject
{
    Q_OBJECT

public:
    explicit RegionalSettings(QObject *parent = nullptr);
    // The locale files as localeConfFiles() lists them: the last is the system's, one before it the
    // user's. zoneFile: the zone file to follow, empty for none. followBus: whether to listen to
    // the system bus too.
    RegionalSettings(const QProcessEnvironment &startEnvironment, const QStringList &confFiles,
                     const QString &zoneFile, bool followBus, QObject *parent = nullptr);
    // Lets the files' thread go without waiting for it beyond a moment.
    ~RegionalSettings() override;

    // The locale of the user's time formats; empty when it cannot be read.
    std::optional<QLocale> timeLocale() const { return m_locale; }

    // The zone file the C library follows: its own file when TZ is unset; none when TZ names
    // the zone, which is then the user's choice for the run.
    static QString followedZoneFile(const QProcessEnvironment &environment);

signals:
    // The new time locale has become the application's default, and the widgets have been told.
    void timeLocaleChanged(const std::optional<QLocale> &timeLocale);
    // The C library has read a new time zone.
    void timeZoneChanged();
    // The locale file at confFiles[index] has been read, first at the start and then again on
    // each change, and followed, whether or not it changed anything.
    void localeFileRead(int index);

private:
    TimeLocaleChoice::Source sourceOf(int fileIndex) const;
    void handleFileRead(int index, const QString &timeLocale, bool initial);
    void followSystemBus();
    void follow(TimeLocaleChoice::Source source, const QString &timeLocale);
    void apply();

    QStringList m_confFiles;
    TimeLocaleChoice m_choice;
    QThread *m_thread = nullptr;
    SettingsFiles *m_files = nullptr;
    std::optional<QLocale> m_locale;
};

} // namespace regional
