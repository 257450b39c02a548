// SPDX-License-Identifier: MIT
#pragma once

// The built-in design of the main window: every position, size, colour, font and text, in pixels
// at 96 pixels per inch, measured in the client area. Scaling to the display happens afterwards.

#include "assets/IconPixels.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace design {

namespace form1 {
inline constexpr QStringView name = u"Form1";
inline constexpr QPoint outerTopLeft{425, 250}; // not scaled, not moved to fit the screen
inline constexpr QSize clientSize{204, 188};
inline constexpr QColor background{0, 0, 128}; // navy
inline constexpr int fontHeight = -11; // 8 points at 96 pixels per inch
inline constexpr const platform::IconPixels &iconLarge = assets::smiley32;
inline constexpr const platform::IconPixels &iconSmall = assets::smiley16;
inline constexpr const platform::IconPixels &applicationIcon = assets::Project1;
} // namespace form1

namespace image1 {
inline constexpr QRect bounds{7, 27, 189, 152};
inline constexpr QStringView picture = u":/picture.jpg";
inline constexpr bool stretch = true;
inline constexpr QStringView hint = u"Click Down Arrow Calendar";
// The program's own texts are translated in the context "Form1"; the hint is the design's own.
inline constexpr const char *accessibleName = QT_TRANSLATE_NOOP("Form1", "Picture");
} // namespace image1

namespace datetimepicker1 {
inline constexpr QPoint topLeft{3, 6};
inline constexpr int width = 198; // the height follows the font
inline constexpr int fontHeight = -11;
inline constexpr double value = 36709.5292510995; // 2000-07-02 12:42:07.295
inline constexpr double minimum = 2; // 1900-01-01
inline constexpr double maximum = 54789; // 2050-01-01
inline constexpr const char *accessibleName = QT_TRANSLATE_NOOP("Form1", "Date");
inline constexpr const char *accessibleDescription
    = QT_TRANSLATE_NOOP("Form1", "A date from 1900-01-01 to 2050-01-01; F4 opens the calendar");
inline constexpr QColor calendarTitleText{255, 255, 255};
inline constexpr QColor calendarMonthBackground{255, 255, 255};
} // namespace datetimepicker1

namespace timer1 {
inline constexpr int interval = 500; // milliseconds
} // namespace timer1

} // namespace design
