// SPDX-License-Identifier: MIT
#include "TitleClock.h"

#include "TimeRendering.h"

#include <QWidget>

namespace titleclock {

QString titleText(const TimeFormatSettings &settings, const QTime &time)
{
    QString text = titlePrefix.toString();
    appendTime(text, settings, time);
    return text;
}

bool TitleClock::refresh(QWidget &window, const TimeFormatSettings &settings, const QTime &time)
{
    m_text.truncate(0);
    m_text += titlePrefix;
    appendTime(m_text, settings, time);
    if (window.windowTitle() == m_text)
        return false;
    // A copy of its own for the window, so that the buffer is never shared and the next refresh
    // writes into it without detaching.
    window.setWindowTitle(QString(m_text.constData(), m_text.size()));
    return true;
}

} // namespace titleclock
