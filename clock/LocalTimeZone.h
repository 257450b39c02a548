// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

#include <sys/types.h>
#include <time.h>

namespace titleclock {

// Keeps the C library's time zone up to date for localtime_r() at the cost of at most one stat a
// look, without allocating. The C library reads its zone from a file: with TZ unset the system's
// (/etc/localtime), with TZ=":path" or TZ="path" that file (a relative one under TZDIR). tzset()
// reads it anew only when TZ names another zone than before or, with TZ unset, when a stat of the
// file shows another one; yet with TZ unset it copies the file's name onto the heap on every call.
// So the file TZ names is looked at here in every case, tzset() is called only when TZ or the
// file can have changed, and a changed file named by TZ is read again as it is with TZ unset
// (after a moment of another TZ, since the C library compares only the text). A
// missing file is a state of its own, so that the file going away or appearing counts as a change
// too. A file that is there but is not a regular file (a named pipe, a device) would hold up the
// C library's reader, maybe for ever: it is taken for an unreadable one, as the C library takes
// those, which is UTC, by TZ=":" (UTC, no file read) in the environment until it is a file again.
class LocalTimeZone
{
public:
    // The file is the one the C library reads when TZ is unset; another is for tests.
    explicit LocalTimeZone(QByteArray zoneFile = QByteArrayLiteral("/etc/localtime"));

    // Calls tzset() if the zone can have changed since the last call (or this is the first), and
    // returns whether it did.
    bool update();

    // The file the C library reads for this TZ (null when unset), or an empty name for none.
    static QByteArray zoneFileFor(const char *tz, const QByteArray &defaultZoneFile);

private:
    struct FileState
    {
        bool exists = false;
        bool regular = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified = {};
    };

    FileState fileState() const;
    bool tzChanged(const char *tz);
    void apply();

    QByteArray m_zoneFile;
    bool m_updated = false;
    bool m_tzSet = false;
    QByteArray m_tz; // TZ as last seen, when set, other than the value put there instead
    QByteArray m_tzFile; // the file it names
    QByteArray m_instead; // what TZ holds instead of it, while its file is not a regular file
    FileState m_file; // as last seen
};

} // namespace titleclock
