// SPDX-License-Identifier: MIT
#pragma once

#include "DateParts.h"

#include <QDate>

#include <optional>

namespace calendar {

// Keeps a date-time value inside [minimum, maximum], comparing whole days: a value whose day lies
// outside takes the date of the limit it crossed and keeps its own time of day.
double clampToRange(double value, double minimum, double maximum);

// The date that a number typed into one part of the date makes, the other parts kept; a new month
// or year shortens the day where the month is shorter. Nothing when there is no such day or the
// date lies outside [minimum, maximum]: a typed date is refused rather than moved.
std::optional<QDate> typedDate(QDate date, DatePart part, int number, QDate minimum, QDate maximum);

} // namespace calendar
