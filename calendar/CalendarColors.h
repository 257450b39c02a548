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
// The calendar's title is bold, which reads at less: white on the desktops' usual blues of a
// selection (3.5:1 to 4:1) stays white.
inline constexpr double readableBoldContrast = 3.0;

// The colours with every text the calendar draws made readable on its ground: the day numbers
// and the days of the neighbouring months on the month's background, the title on its own. A text
// colour too close to its ground (white on white, or a dark scheme's light text) gives way to
// black or white, the neighbouring days to a grey that still reads on white. Readable colours stay
// as they are.
CalendarColors readableColors(const CalendarColors &colors);

} // namespace calendar
