// SPDX-License-Identifier: MIT
#pragma once

#include "TimeLocaleChoice.h"

#include <QLocale>
#include <QObject>
#include <QProcessEnvironment>
#include <QStringList>

#include <optional>

namespace regional {

class FileWatch;

// The user's regional settings. At start they come from the environment (LC_ALL, LC_TIME, LANG).
// Linux desktops announce no change of them to running programs, so this follows the files they are
// kept in (the user's and the system's locale.conf) and, where a system bus runs, systemd's
// locale1 service, as TimeLocaleChoice decides. Nothing here ever waits: files are read without
// blocking once they are quiet, and the bus is reached in the background. On a change the new
// locale becomes the application's default, the widgets are told, and timeLocaleChanged() is
// emitted.
class RegionalSettings : public QObject
{
    Q_OBJECT

public:
    explicit RegionalSettings(QObject *parent = nullptr);
    // The locale files as localeConfFiles() lists them: the last is the system's, one before it the
    // user's. followBus: whether to listen to the system bus too.
    RegionalSettings(const QProcessEnvironment &startEnvironment, const QStringList &confFiles,
                     bool followBus, QObject *parent = nullptr);

    // The locale of the user's time formats; empty when it cannot be read.
    std::optional<QLocale> timeLocale() const { return m_locale; }

signals:
    // The new time locale has become the application's default, and the widgets have been told.
    void timeLocaleChanged(const std::optional<QLocale> &timeLocale);

private:
    TimeLocaleChoice::Source sourceOf(int fileIndex) const;
    void fileSettled(int index);
    void followSystemBus();
    void follow(TimeLocaleChoice::Source source, const QString &timeLocale);
    void apply();

    QStringList m_confFiles;
    TimeLocaleChoice m_choice;
    FileWatch *m_watch = nullptr;
    std::optional<QLocale> m_locale;
};

} // namespace regional
