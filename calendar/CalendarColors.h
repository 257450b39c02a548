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

// Relative luminance and contrast ratio as the web's accessibility guidelines define them.
double relativeLuminance(const QColor &color);
double contrastRatio(const QColor &a, const QColor &b);

// The contrast that text needs against its background to be read with ease.
inline constexpr double readableContrast = 4.5;

// The colours with the day numbers made readable: a desktop text colour that is too light for the
// month's background (a dark colour scheme) gives way to black, and the neighbouring days to a grey
// that still reads on white. Readable colours stay as they are.
CalendarColors readableColors(const CalendarColors &colors);

} // namespace calendar
