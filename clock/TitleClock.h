// SPDX-License-Identifier: MIT
#pragma once

#include "TimeFormatSettings.h"

#include <QString>
#include <QTime>

#include <limits>

class QWidget;

namespace titleclock {

inline constexpr QStringView titlePrefix = u"               "; // fifteen spaces

// Writes the title into a window through the toolkit, only when it changed: the prefix, then the
// time in the long time format. It keeps two text buffers between refreshes, one of them shared
// with the window's title, so that a refresh that changes nothing allocates nothing.
class TitleClock
{
public:
    TitleClock();

    // Returns whether the title changed.
    bool refresh(QWidget &window, const TimeFormatSettings &settings, const QTime &time);

    // A tick at a moment of the wall clock (milliseconds since the epoch, read without the time
    // zone). The text shows whole seconds, so it can change only when the wall clock's second or
    // the settings differ from those of the last refresh; only then is the local time worked out
    // (which looks for a new time zone) and the title refreshed. A change of time zone thus shows
    // with the next second, not necessarily with the next tick. Returns whether the title changed.
    bool tick(QWidget &window, const TimeFormatSettings &settings, qint64 msecsSinceEpoch,
              QTime (*localTime)(qint64 msecsSinceEpoch));

private:
    QString m_text;
    QString m_shown; // shared with the window's title
    qint64 m_second = std::numeric_limits<qint64>::min();
    TimeFormatSettings m_settings;
};

} // namespace titleclock
