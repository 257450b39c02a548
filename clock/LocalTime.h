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

} // namespace titleclock
