// SPDX-License-Identifier: MIT
#include "CalendarColors.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace calendar {

namespace {

// A grey that keeps the contrast needed against white (5.1:1), with room for the lighter edges of
// antialiased text.
constexpr QColor readableGrey(0x6e, 0x6e, 0x6e);

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// The colour itself where it reads on the ground; else the replacement where that reads, else
// black or white, whichever stands out more.
QColor readableOn(const QColor &color, const QColor &ground, double contrast,
                  const std::optional<QColor> &replacement = std::nullopt)
{
    if (contrastRatio(color, ground) >= contrast)
        return color;
    if (replacement && contrastRatio(*replacement, ground) >= contrast)
        return *replacement;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return contrastRatio(black, ground) >= contrastRatio(white, ground) ? black : white;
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
    readable.text = readableOn(colors.text, colors.monthBackground, readableContrast);
    readable.trailingText
        = readableOn(colors.trailingText, colors.monthBackground, readableContrast, readableGrey);
    readable.titleText = readableOn(colors.titleText, colors.titleBackground, readableBoldContrast);
    return readable;
}

} // namespace calendar
