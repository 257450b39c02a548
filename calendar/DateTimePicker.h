// SPDX-License-Identifier: MIT
#pragma once

#include "CalendarColors.h"
#include "DateParts.h"
#include "platform/FontSizedHeight.h"

#include <QDateEdit>

#include <optional>

namespace platform {
class FixedPalette;
}

namespace calendar {

// A date field with a drop-down month calendar. It holds a date-time value whose time of day is
// carried but never shown or edited; it shows the date in the long date format of its locale and
// follows a change of that locale. The user changes the date one part at a time or in the
// calendar, never by typing a whole date.
class DateTimePicker : public QDateEdit, public platform::FontSizedHeight
{
    Q_OBJECT

public:
    explicit DateTimePicker(QWidget *parent = nullptr);

    double value() const { return m_value; }
    void setValue(double value);
    void setMinimum(double minimum);
    void setMaximum(double maximum);
    // Colours as fixed values, taken when the field is made and given to its calendar.
    void setCalendarColors(const CalendarColors &colors);
    // The drop-down calendar, set up for this field.
    QCalendarWidget *calendar();

    // The height the font gives the field: eight thin borders and the font's line height.
    int heightForFont() const override;
    void stepBy(int steps) override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString &input, int &pos) const override;

private:
    void showValue();
    void takeUserDate(QDate date);
    void useLongDateFormat();
    void applyCalendarColors();
    void markDaysOutsideRange();
    std::optional<DatePartField> currentPart() const;
    bool onWeekdayName() const;
    void selectCurrentPart();
    bool typeDigit(const QKeyEvent *event);
    void finishTyping();
    void keepPageInRange(int year, int month);
    void calendarFollowsLocale();
    // The open calendar at the size its contents ask for, below the field.
    void fitOpenCalendar();
    void openCalendar();
    void placeCalendar(QWidget *popup) const;

    // Without limits of its own the field takes any date the value type can hold.
    double m_minimum = -693593.0; // 0001-01-01
    double m_maximum = 2958465.0; // 9999-12-31
    double m_value = 0.0;
    bool m_showingValue = false;
    // The field itself is writing its text: the digits typed so far.
    bool m_writingText = false;
    bool m_calendarReady = false;
    // The date changed in the open calendar, and the current part is to be selected whole once
    // the field has the focus again.
    bool m_changedInCalendar = false;
    std::optional<CalendarColors> m_colors;
    platform::FixedPalette *m_calendarPalettes = nullptr;
    QList<DatePartField> m_parts; // of the display format
    // Digits typed into one part and not yet taken, shown in place of the part's text.
    QString m_typed;
    int m_typedPart = -1;
    QString m_textBeforeTyped;
    QString m_textAfterTyped;
};

} // namespace calendar
