// SPDX-License-Identifier: MIT
#include "LocalTimeZone.h"

#include <cstdlib>
#include <sys/stat.h>
#include <utility>

namespace titleclock {

namespace {

// UTC with no file read: the C library takes an empty name after the colon for UTC as it is.
constexpr char utcWithoutFile[] = ":";
// Where the C library looks for a relative zone name when TZDIR is unset.
constexpr char systemZoneFolder[] = "/usr/share/zoneinfo";

bool operator==(const timespec &a, const timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

LocalTimeZone::LocalTimeZone(QByteArray zoneFile)
    : m_zoneFile(std::move(zoneFile))
    , m_tzFile(m_zoneFile)
{ }

QByteArray LocalTimeZone::zoneFileFor(const char *tz, const QByteArray &defaultZoneFile)
{
    if (!tz)
        return defaultZoneFile;
    // As the C library reads TZ: an empty one is the zone named Universal, and a leading colon
    // says only that a file is meant, which it tries first anyway.
    QByteArray name = *tz ? QByteArray(tz) : QByteArrayLiteral("Universal");
    if (name.startsWith(':'))
        name.remove(0, 1);
    if (name.isEmpty() || name.startsWith('/'))
        return name;
    const QByteArray folder = qgetenv("TZDIR");
    return (folder.isEmpty() ? QByteArray(systemZoneFolder) : folder) + '/' + name;
}

LocalTimeZone::FileState LocalTimeZone::fileState() const
{
    struct stat status;
    if (m_tzFile.isEmpty() || ::stat(m_tzFile.constData(), &status) != 0)
        return {};
    return {true,          S_ISREG(status.st_mode), status.st_dev,
            status.st_ino, status.st_size,          status.st_mtim};
}

bool LocalTimeZone::tzChanged(const char *tz)
{
    const bool changed = (tz != nullptr) != m_tzSet || (tz && qstrcmp(tz, m_tz.constData()) != 0);
    if (changed) {
        // Copied only when it changes, which is rare, so that a look allocates nothing.
        m_tzSet = tz != nullptr;
        m_tz = tz ? QByteArray(tz) : QByteArray();
        m_tzFile = zoneFileFor(tz, m_zoneFile);
    }
    return changed;
}

bool LocalTimeZone::update()
{
    const char *tz = std::getenv("TZ");
    // What this put into TZ stands for what was there before.
    if (tz && !m_instead.isNull() && qstrcmp(tz, m_instead.constData()) == 0)
        tz = m_tzSet ? m_tz.constData() : nullptr;
    else
        m_instead = QByteArray();
    bool changed = tzChanged(tz) || !m_updated;
    const FileState file = fileState();
    // The nanoseconds too: a file rewritten within the second it was last seen in may hold
    // another zone, and a tzset() too many costs little.
    const bool same = file.exists == m_file.exists
        && (!file.exists
            || (file.regular == m_file.regular && file.device == m_file.device
                && file.inode == m_file.inode && file.size == m_file.size
                && file.modified == m_file.modified));
    m_file = file;
    changed = changed || !same;
    m_updated = true;
    if (changed)
        apply();
    return changed;
}

void LocalTimeZone::apply()
{
    if (m_file.exists && !m_file.regular) {
        m_instead = QByteArray(utcWithoutFile);
        qputenv("TZ", m_instead);
        ::tzset();
        return;
    }
    m_instead = QByteArray();
    if (m_tzSet) {
        // The C library reads the file named by TZ again only when TZ's text changes, and skips
        // even that when the file's inode and modification second are those of the last file it
        // read, whatever its name. A moment of UTC from no file, and back, makes it read the file
        // as new.
        qputenv("TZ", utcWithoutFile);
        ::tzset();
        qputenv("TZ", m_tz);
    } else {
        qunsetenv("TZ");
    }
    ::tzset();
}

} // namespace titleclock
