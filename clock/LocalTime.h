// SPDX-License-Identifier: MIT
#pragma once

#include <QTime>
#include <QtGlobal>

namespace titleclock {

// The local wall-clock time of day at a moment (milliseconds since the epoch), as
// QDateTime::fromMSecsSinceEpoch(msecs).time() gives it, daylight saving time and all, but without
// allocating: the time zone is looked up again only when it can have changed (LocalTimeZone), where
// the toolkit has the C library look it up, and allocate, on every call. For the GUI thread only.
// An invalid time where the C library cannot convert the moment.
QTime localTime(qint64 msecsSinceEpoch);

// Looks for a new time zone as localTime() does. Called first thing at start, before anything
// else has the C library read the zone, so that a zone file that would block is never read.
void updateLocalTimeZone();

} // namespace titleclock
