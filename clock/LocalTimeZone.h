// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

namespace titleclock {

// The file the C library reads for this TZ (null when unset: the default file), or an empty name
// for none: TZ="" or TZ=":" is UTC from no file. With TZ=":path" or TZ="path" that file, a
// relative one under TZDIR.
QByteArray zoneFileFor(const char *tz, const QByteArray &defaultZoneFile);

// What TZ is to hold for the whole run, decided once before any thread reads the environment, or
// null to leave it as it is. A zone named by TZ is the user's choice for the run, as for every
// program on the C library, which reads its file once; with TZ unset the C library follows the
// system's file. A zone file that is there but is no regular file (a named pipe, a device) would
// hold up the C library's reader, maybe for ever, and one on a file system that does not answer
// within answerMs would hold up the window: either is taken for an unreadable file, as the C
// library takes those, which is UTC, by TZ=":" (UTC, no file read). The file is looked at on a
// thread of its own, which is left behind if it does not answer; it reads no environment.
QByteArray timeZoneToSet(const char *tz, int answerMs = 200,
                         const QByteArray &defaultZoneFile = QByteArrayLiteral("/etc/localtime"));

} // namespace titleclock
