// SPDX-License-Identifier: MIT
#include "DateRange.h"

#include "DateTimeValue.h"

#include <algorithm>

namespace calendar {

using namespace datetimevalue;

// Only days are compared: with a maximum of June 5 at 9:00, a value of June 5 at 18:00 stays as it
// is.
double clampToRange(double value, double minimum, double maximum)
{
    const QDate day = dateOf(value);
    if (day < dateOf(minimum))
        return fromDateTime(dateOf(minimum), timeOf(value));
    if (day > dateOf(maximum))
        return fromDateTime(dateOf(maximum), timeOf(value));
    return value;
}

std::optional<QDate> typedDate(QDate date, DatePart part, int number, QDate minimum, QDate maximum)
{
    int year = date.year();
    int month = date.month();
    int day = date.day();
    switch (part) {
    case DatePart::Day:
        day = number;
        break;
    case DatePart::Month:
    case DatePart::MonthName:
        month = number;
        break;
    case DatePart::Year:
        year = number;
        break;
    default:
        return std::nullopt;
    }
    // Must come before the shortening below: an invalid month has no days, which would make the
    // day 0.
    if (year < 1 || month < 1 || month > 12 || day < 1)
        return std::nullopt;
    // A new month or year turns January 31 into February 28 in 2001. A typed day is not shortened,
    // so 31 in April is refused below.
    if (part != DatePart::Day)
        day = std::min(day, QDate(year, month, 1).daysInMonth());
    const QDate typed(year, month, day);
    if (!typed.isValid() || typed < minimum || typed > maximum)
        return std::nullopt;
    return typed;
}

} // namespace calendar
