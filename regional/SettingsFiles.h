// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace regional {

class FileWatch;

// The files regional settings are kept in, read and followed on a thread that is not the
// window's, so that a file system that stalls (a hung network home, a FIFO, a device) holds up
// nothing but this thread: the locale files, and the zone file the C library reads when TZ is
// unset. What is found comes back as signals, queued to whoever listens on another thread.
class SettingsFiles : public QObject
{
    Q_OBJECT

public:
    // zoneFile: empty for none to follow.
    SettingsFiles(const QStringList &confFiles, const QString &zoneFile);

public slots:
    // Watches the files, then reads each locale file once. Called on the thread the object
    // lives on.
    void start();

signals:
    // What the locale file at confFiles[index] names for time formats now; initial for the read
    // at the start, which only tells what the file said before any change.
    void timeLocaleRead(int index, const QString &timeLocale, bool initial);
    // The C library has read the zone file again.
    void timeZoneChanged();

private:
    void settled(int index);
    void readConf(int index, bool initial);

    QStringList m_confFiles;
    QString m_zoneFile;
    FileWatch *m_watch = nullptr;
};

} // namespace regional
