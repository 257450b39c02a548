// SPDX-License-Identifier: MIT
#include "DateTimeValue.h"

#include <cmath>

namespace calendar::datetimevalue {

namespace {

constexpr double millisecondsPerDay = 86400000.0;

QDate epoch()
{
    return QDate(1899, 12, 30);
}

// The time of day in whole milliseconds; a fraction that rounds up to a full day stays in the
// day, at its last millisecond.
qint64 millisecondsOf(double value)
{
    const double fraction = std::fabs(value - std::trunc(value));
    // Halves away from zero, as llround would; the difference is exact for these magnitudes.
    const double exact = fraction * millisecondsPerDay;
    qint64 ms = qint64(exact);
    if (exact - double(ms) >= 0.5)
        ++ms;
    return ms >= qint64(millisecondsPerDay) ? qint64(millisecondsPerDay) - 1 : ms;
}

} // namespace

QDate dateOf(double value)
{
    return epoch().addDays(qint64(std::trunc(value)));
}

QTime timeOf(double value)
{
    return QTime::fromMSecsSinceStartOfDay(int(millisecondsOf(value)));
}

double fromDateTime(const QDate &date, const QTime &time)
{
    const double days = double(epoch().daysTo(date));
    const double fraction = time.isValid() ? time.msecsSinceStartOfDay() / millisecondsPerDay : 0.0;
    return days < 0 ? days - fraction : days + fraction;
}

} // namespace calendar::datetimevalue
