// SPDX-License-Identifier: MIT
#pragma once

#include "clock/TitleClock.h"
#include "platform/Form.h"

namespace calendar {
class DateTimePicker;
}
namespace picture {
class ImageControl;
}
namespace platform {
class Timer;
}

// The main window: the picture, the date field and the timer that keeps the local time in the
// title.
class TForm1 : public platform::Form
{
    Q_OBJECT

public:
    // Builds the window from its design; throws when a component cannot be had.
    explicit TForm1(QWidget *parent = nullptr);

    picture::ImageControl *Image1 = nullptr;
    calendar::DateTimePicker *DateTimePicker1 = nullptr;
    platform::Timer *Timer1 = nullptr;

    // The regional settings have changed: the title is written again at once in the new format,
    // not only at the next tick.
    void regionalSettingsChanged();

public slots:
    void FormActivate(QObject *sender);
    void Timer1Timer(QObject *sender);

private:
    void refreshTitle();

    titleclock::TitleClock m_titleClock;
};

extern TForm1 *Form1;
