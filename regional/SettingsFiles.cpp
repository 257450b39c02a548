// SPDX-License-Identifier: MIT
#include "SettingsFiles.h"

#include "FileWatch.h"
#include "LocaleNames.h"
#include "platform/HelperThreadSignals.h"

#include <QFile>

#include <sys/stat.h>
#include <time.h>

namespace regional {

SettingsFiles::SettingsFiles(const QStringList &confFiles, const QString &zoneFile)
    : m_confFiles(confFiles)
    , m_zoneFile(zoneFile)
{ }

void SettingsFiles::start()
{
    platform::leaveSignalsToTheWindowsThread();
    QStringList paths = m_confFiles;
    if (!m_zoneFile.isEmpty())
        paths.append(m_zoneFile);
    // Watched before they are read, so that no change in between goes unseen.
    m_watch = new FileWatch(paths, this);
    connect(m_watch, &FileWatch::settled, this, &SettingsFiles::settled);
    for (qsizetype i = 0; i < m_confFiles.size(); ++i)
        readConf(int(i), true);
}

void SettingsFiles::readConf(int index, bool initial)
{
    emit timeLocaleRead(index, timeLocaleNameInConf(readSmallRegularFile(m_confFiles.at(index))),
                        initial);
}

void SettingsFiles::settled(int index)
{
    if (index < m_confFiles.size()) {
        readConf(index, false);
        return;
    }
    // The C library reads the zone again only from a regular file: anything else could hold its
    // reader, and with it every thread that asks the time, for good. Its own lock keeps the
    // window's thread from reading the zone half-way.
    struct stat status;
    // A missing one is UTC to it, and read from nowhere.
    if (::stat(QFile::encodeName(m_zoneFile).constData(), &status) == 0 && !S_ISREG(status.st_mode))
        return;
    ::tzset();
    emit timeZoneChanged();
}

} // namespace regional
