// SPDX-License-Identifier: MIT
#pragma once

#include <QDate>
#include <QTime>

namespace calendar {

// A date and time as a count of days since 1899-12-30 00:00: the integer part is the date, the
// fraction the time of day (0.5 is noon). No time zone is attached. Before the epoch the sign
// belongs to the date alone: -1.25 is 1899-12-29 06:00.
namespace datetimevalue {

QDate dateOf(double value);
// To the nearest millisecond.
QTime timeOf(double value);
double fromDateTime(const QDate &date, const QTime &time);

} // namespace datetimevalue
} // namespace calendar
