// SPDX-License-Identifier: MIT
#pragma once

namespace calendar {

// What a screen reader is told about the date field and its calendar: the field's value is the
// date, and the calendar's days, weekdays and pages are named as a person would say them.
// Installed once, before the first field is made; later calls do nothing. Nothing is made until
// a reader asks.
void installAccessibleInterfaces();

} // namespace calendar
