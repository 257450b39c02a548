// SPDX-License-Identifier: MIT
#pragma once

namespace calendar {

// Keeps a date-time value inside [minimum, maximum], comparing whole days: a value whose day lies
// outside takes the date of the limit it crossed and keeps its own time of day.
double clampToRange(double value, double minimum, double maximum);

} // namespace calendar
