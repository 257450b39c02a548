// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

#include <sys/types.h>
#include <time.h>

namespace titleclock {

// Keeps the C library's time zone up to date for localtime_r() at the cost of at most one stat a
// look, without allocating. tzset() reads a zone anew only when TZ names another zone than before
// or, with TZ unset, when a stat of the system's zone file (the link followed) shows another file
// or another modification time; yet with TZ unset it copies the file's name onto the heap on every
// call. So tzset() is called here only when one of those can have changed. With TZ set the file is
// not looked at, as the C library does not look at it either. A missing file is a state of its
// own, so that the file going away or appearing counts as a change too.
class LocalTimeZone
{
public:
    // The file is the one the C library reads when TZ is unset; another is for tests.
    explicit LocalTimeZone(QByteArray zoneFile = QByteArrayLiteral("/etc/localtime"));

    // Calls tzset() if the zone can have changed since the last call (or this is the first), and
    // returns whether it did.
    bool update();

private:
    struct FileState
    {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified = {};
    };

    FileState fileState() const;
    bool tzChanged(const char *tz);

    QByteArray m_zoneFile;
    bool m_updated = false;
    bool m_tzSet = false;
    QByteArray m_tz; // TZ as last seen, when set
    FileState m_file; // as last seen, when TZ was unset
};

} // namespace titleclock
