// SPDX-License-Identifier: MIT
#include "DateRange.h"

#include "platform/DateTimeValue.h"

namespace calendar {

using namespace platform::datetimevalue;

double clampToRange(double value, double minimum, double maximum)
{
    const QDate day = dateOf(value);
    if (day < dateOf(minimum))
        return fromDateTime(dateOf(minimum), timeOf(value));
    if (day > dateOf(maximum))
        return fromDateTime(dateOf(maximum), timeOf(value));
    return value;
}

} // namespace calendar
