// SPDX-License-Identifier: MIT
#include "TitleClock.h"

#include "TimeRendering.h"
#include <QWidget>

#include <utility>

namespace titleclock {

TitleClock::TitleClock()
{
    // Room for any title the clock writes; each buffer is then made once.
    m_text.reserve(64);
    m_shown.reserve(64);
}

bool TitleClock::refresh(QWidget &window, const TimeFormatSettings &settings, const QTime &time)
{
    m_text.truncate(0);
    m_text += titlePrefix;
    appendTime(m_text, settings, time);
    if (window.windowTitle() == m_text)
        return false;
    window.setWindowTitle(m_text);
    // The window now shares this buffer; the one it held before is ours alone again, so the next
    // refresh writes into that one without allocating.
    std::swap(m_text, m_shown);
    return true;
}

bool TitleClock::tick(QWidget &window, const TimeFormatSettings &settings, qint64 msecsSinceEpoch,
                      QTime (*localTime)(qint64))
{
    // Floor division, so that moments before the epoch fall into their own second too.
    const qint64 second = msecsSinceEpoch / 1000 - (msecsSinceEpoch % 1000 < 0 ? 1 : 0);
    if (second == m_second && settings == m_settings)
        return false;
    m_second = second;
    m_settings = settings;
    return refresh(window, settings, localTime(msecsSinceEpoch));
}

} // namespace titleclock
