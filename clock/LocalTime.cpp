// SPDX-License-Identifier: MIT
#include "LocalTime.h"

#include <time.h>

namespace titleclock {

QTime localTime(qint64 msecsSinceEpoch)
{
    // Floor division, so that moments before the epoch fall into their own second.
    const qint64 seconds = msecsSinceEpoch / 1000 - (msecsSinceEpoch % 1000 < 0 ? 1 : 0);
    const int msecs = int(msecsSinceEpoch - seconds * 1000);
    const time_t utc = time_t(seconds);
    struct tm local;
    if (qint64(utc) != seconds || !::localtime_r(&utc, &local))
        return QTime();
    // Through the seconds of the day, so that a leap second (:60) runs into the next second as it
    // does with the toolkit.
    const int daySeconds = (local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec;
    return QTime::fromMSecsSinceStartOfDay(daySeconds % (24 * 3600) * 1000 + msecs);
}

} // namespace titleclock
