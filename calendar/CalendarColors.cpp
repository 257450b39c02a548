// SPDX-License-Identifier: MIT
#include "CalendarColors.h"

#include <algorithm>
#include <cmath>

namespace calendar {

namespace {

// A grey that keeps the contrast needed against white (5.1:1), with room for the lighter edges of
// antialiased text.
constexpr QColor readableGrey(0x6e, 0x6e, 0x6e);

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

double relativeLuminance(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF())
        + 0.0722 * linear(rgb.blueF());
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

CalendarColors readableColors(const CalendarColors &colors)
{
    CalendarColors readable = colors;
    if (contrastRatio(colors.text, colors.monthBackground) < readableContrast) {
        readable.text = Qt::black;
        readable.trailingText = readableGrey;
    }
    return readable;
}

} // namespace calendar
