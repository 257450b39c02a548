// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>

namespace calendar {

// The colours of the drop-down month calendar, fixed RGB values once handed to the field.
struct CalendarColors
{
    QColor background; // around and between the months
    QColor text; // day numbers of the shown month
    QColor titleBackground;
    QColor titleText;
    QColor monthBackground; // behind the shown month's days
    QColor trailingText; // days of the neighbouring months
};

} // namespace calendar
