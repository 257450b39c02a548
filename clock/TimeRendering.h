// SPDX-License-Identifier: MIT
#pragma once

#include "TimeFormatSettings.h"

#include <QString>
#include <QTime>

namespace titleclock {

// Appends the time written with the settings' long time format to out. The elements: "h" and
// "hh" the hour, "m" and "mm" after an hour element the minutes, "s" and "ss" the seconds, ":" the
// time separator, "AMPM" the designator, anything else as it stands. With "AMPM" anywhere in the
// format the hour is in 12-hour form. Milliseconds are dropped, never rounded. Appends within the
// capacity out already has, so a reused buffer does not allocate.
void appendTime(QString &out, const TimeFormatSettings &settings, const QTime &time);

QString renderTime(const TimeFormatSettings &settings, const QTime &time);

} // namespace titleclock
