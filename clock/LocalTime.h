// SPDX-License-Identifier: MIT
#pragma once

#include <QTime>
#include <QtGlobal>

namespace titleclock {

// The local wall-clock time of day at a moment (milliseconds since the epoch), as
// QDateTime::fromMSecsSinceEpoch(msecs).time() gives it, daylight saving time and all, but without
// allocating and without a look at any file: the C library's zone as it was last read, where the
// toolkit has the C library look the zone up again, and allocate, on every call. The zone is read
// once at the first call and again only when someone calls tzset(), as the regional settings do
// off the window's thread when the system's zone file changes. An invalid time where the C library
// cannot convert the moment.
QTime localTime(qint64 msecsSinceEpoch);

} // namespace titleclock
