// SPDX-License-Identifier: MIT
#pragma once

#include "TimeFormatSettings.h"

#include <QString>
#include <QTime>

class QWidget;

namespace titleclock {

inline constexpr QStringView titlePrefix = u"               "; // fifteen spaces

// The title of the window: the prefix, then the time in the long time format.
QString titleText(const TimeFormatSettings &settings, const QTime &time);

// Writes the title into a window. It keeps its text buffer between refreshes, so that a refresh
// that leaves the title as it was allocates nothing.
class TitleClock
{
public:
    // Returns whether the title changed.
    bool refresh(QWidget &window, const TimeFormatSettings &settings, const QTime &time);

private:
    QString m_text;
};

} // namespace titleclock
