// SPDX-License-Identifier: MIT
#include "LocalTimeZone.h"

#include <cstdlib>
#include <sys/stat.h>
#include <utility>

namespace titleclock {

namespace {

bool operator==(const timespec &a, const timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

LocalTimeZone::LocalTimeZone(QByteArray zoneFile)
    : m_zoneFile(std::move(zoneFile))
{ }

LocalTimeZone::FileState LocalTimeZone::fileState() const
{
    struct stat status;
    if (::stat(m_zoneFile.constData(), &status) != 0)
        return {};
    return {true, status.st_dev, status.st_ino, status.st_size, status.st_mtim};
}

bool LocalTimeZone::tzChanged(const char *tz)
{
    const bool changed = (tz != nullptr) != m_tzSet || (tz && qstrcmp(tz, m_tz.constData()) != 0);
    if (changed) {
        // Copied only when it changes, which is rare, so that a look allocates nothing.
        m_tzSet = tz != nullptr;
        m_tz = tz ? QByteArray(tz) : QByteArray();
    }
    return changed;
}

bool LocalTimeZone::update()
{
    const char *tz = std::getenv("TZ");
    bool changed = tzChanged(tz) || !m_updated;
    if (!tz) {
        const FileState file = fileState();
        // The nanoseconds too: a file rewritten within the second it was last seen in may hold
        // another zone, and a tzset() too many costs little.
        const bool same = file.exists == m_file.exists
            && (!file.exists
                || (file.device == m_file.device && file.inode == m_file.inode
                    && file.size == m_file.size && file.modified == m_file.modified));
        if (!same) {
            m_file = file;
            changed = true;
        }
    }
    m_updated = true;
    if (changed)
        ::tzset();
    return changed;
}

} // namespace titleclock
