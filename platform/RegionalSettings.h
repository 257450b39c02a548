// SPDX-License-Identifier: MIT
#pragma once

#include <QFileSystemWatcher>
#include <QLocale>
#include <QObject>
#include <QProcessEnvironment>
#include <QStringList>

#include <optional>

namespace platform {

// The user's regional settings. At start they come from the environment (LC_ALL, LC_TIME, LANG).
// Linux desktops announce no change of them to running programs, so this follows the files they are
// kept in (the user's and the system's locale.conf) and, where a system bus runs, systemd's
// locale1 service. On a change the user's default locale is read afresh, becomes the application's
// default, the widgets are told, and changed() is emitted.
class RegionalSettings : public QObject
{
    Q_OBJECT

public:
    explicit RegionalSettings(QObject *parent = nullptr);
    RegionalSettings(const QProcessEnvironment &startEnvironment, const QStringList &confFiles,
                     QObject *parent = nullptr);

    // The locale of the user's time formats; empty when it cannot be read.
    std::optional<QLocale> timeLocale() const { return m_locale; }

    // The user's file first, then the system's.
    static QStringList defaultConfFiles();

signals:
    void changed();

private slots:
    // A slot by name, since the bus connects by signature.
    void reread();

private:
    void watchFiles();
    void checkFiles();
    void apply();
    QString userDefaultLocaleName() const;

    QProcessEnvironment m_startEnvironment;
    QStringList m_confFiles;
    QList<QByteArray> m_confContents;
    QFileSystemWatcher m_watcher;
    std::optional<QLocale> m_locale;
};

} // namespace platform
