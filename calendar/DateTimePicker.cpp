// SPDX-License-Identifier: MIT
#include "DateTimePicker.h"

#include "DateRange.h"
#include "platform/DateTimeValue.h"

#include <QCalendarWidget>
#include <QDateTime>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextCharFormat>

#include <algorithm>

namespace calendar {

namespace {

// The desktop's thin border, which the field's height is counted in.
constexpr int thinBorder = 1;
constexpr int bordersInHeight = 8;

} // namespace

using namespace platform::datetimevalue;

DateTimePicker::DateTimePicker(QWidget *parent)
    : QDateEdit(parent)
{
    // The drop-down arrow takes the place of spin buttons.
    setCalendarPopup(true);
    useLongDateFormat();
    const QDateTime now = QDateTime::currentDateTime();
    m_value = fromDateTime(now.date(), now.time());
    setDateRange(dateOf(m_minimum), dateOf(m_maximum));
    showValue();
    connect(this, &QDateEdit::dateChanged, this, &DateTimePicker::takeUserDate);
}

QCalendarWidget *DateTimePicker::calendar()
{
    // The calendar is made when it is first wanted, since most runs never open it.
    QCalendarWidget *calendar = calendarWidget();
    if (!m_calendarReady) {
        m_calendarReady = true;
        connect(calendar, &QCalendarWidget::currentPageChanged, this,
                &DateTimePicker::keepPageInRange);
        calendar->setLocale(locale());
        if (m_colors)
            applyCalendarColors();
    }
    return calendar;
}

void DateTimePicker::setValue(double value)
{
    m_value = clampToRange(value, m_minimum, m_maximum);
    showValue();
}

void DateTimePicker::setMinimum(double minimum)
{
    m_minimum = minimum;
    setMinimumDate(dateOf(minimum));
    setValue(m_value);
}

void DateTimePicker::setMaximum(double maximum)
{
    m_maximum = maximum;
    setMaximumDate(dateOf(maximum));
    setValue(m_value);
}

void DateTimePicker::setCalendarColors(const CalendarColors &colors)
{
    m_colors = colors;
    if (m_calendarReady)
        applyCalendarColors();
}

void DateTimePicker::applyCalendarColors()
{
    const CalendarColors &colors = *m_colors;
    QCalendarWidget *calendar = calendarWidget();
    QPalette palette = calendar->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, colors.background);
        palette.setColor(group, QPalette::Text, colors.text);
        palette.setColor(group, QPalette::Base, colors.monthBackground);
        palette.setColor(group, QPalette::AlternateBase, colors.monthBackground);
        palette.setColor(group, QPalette::Highlight, colors.titleBackground);
        palette.setColor(group, QPalette::HighlightedText, colors.titleText);
    }
    // The calendar draws the days of the neighbouring months in the disabled text colour.
    palette.setColor(QPalette::Disabled, QPalette::Text, colors.trailingText);
    calendar->setPalette(palette);

    // Weekends in the same colour as the other days, as the desktop's month calendar has them.
    QTextCharFormat dayFormat;
    dayFormat.setForeground(colors.text);
    for (const auto day : {Qt::Saturday, Qt::Sunday})
        calendar->setWeekdayTextFormat(day, dayFormat);
}

int DateTimePicker::heightForFont() const
{
    return bordersInHeight * thinBorder + QFontMetrics(font()).height();
}

void DateTimePicker::changeEvent(QEvent *event)
{
    QDateEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        resize(width(), heightForFont());
    else if (event->type() == QEvent::LocaleChange)
        useLongDateFormat();
}

void DateTimePicker::keyPressEvent(QKeyEvent *event)
{
    // The desktop's date fields open their calendar with F4 and with Alt+Down.
    const bool opens = (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier)
        || (event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier);
    if (opens && !(m_calendarReady && calendarWidget()->isVisible())) {
        openCalendar();
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void DateTimePicker::mousePressEvent(QMouseEvent *event)
{
    calendar();
    QDateEdit::mousePressEvent(event);
}

bool DateTimePicker::onWeekdayName() const
{
    if (currentSection() != DaySection)
        return false;
    const QString section = sectionText(currentSection());
    const int weekday = date().dayOfWeek();
    return section == locale().dayName(weekday, QLocale::LongFormat)
        || section == locale().dayName(weekday, QLocale::ShortFormat);
}

// The name of the weekday steps the date a day at a time, as the desktop's date fields do; the
// toolkit would stop it at the end of the week.
QAbstractSpinBox::StepEnabled DateTimePicker::stepEnabled() const
{
    if (!onWeekdayName())
        return QDateEdit::stepEnabled();
    StepEnabled enabled = StepNone;
    if (date() > minimumDate())
        enabled |= StepDownEnabled;
    if (date() < maximumDate())
        enabled |= StepUpEnabled;
    return enabled;
}

void DateTimePicker::stepBy(int steps)
{
    if (!onWeekdayName())
        return QDateEdit::stepBy(steps);
    const int section = currentSectionIndex();
    setDate(std::clamp(date().addDays(steps), minimumDate(), maximumDate()));
    // Back on the weekday, selected, as after any step.
    setCurrentSectionIndex(section);
    QDateEdit::stepBy(0);
}

void DateTimePicker::openCalendar()
{
    // The field opens its calendar only from a press on its arrow, at the right end.
    const QPointF arrow(width() - height() / 2.0, height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, arrow, mapToGlobal(arrow), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    mousePressEvent(&press);
}

void DateTimePicker::keepPageInRange(int year, int month)
{
    // The calendar's own buttons stop at the limits; paging by other means must stop there too.
    const QDate first(year, month, 1);
    const QDate lowest = minimumDate();
    const QDate highest = maximumDate();
    if (first.addMonths(1) <= lowest)
        calendarWidget()->setCurrentPage(lowest.year(), lowest.month());
    else if (first > highest)
        calendarWidget()->setCurrentPage(highest.year(), highest.month());
}

void DateTimePicker::showValue()
{
    m_showingValue = true;
    setDate(dateOf(m_value));
    m_showingValue = false;
}

void DateTimePicker::takeUserDate(QDate date)
{
    if (!m_showingValue)
        m_value = fromDateTime(date, timeOf(m_value));
}

void DateTimePicker::useLongDateFormat()
{
    setDisplayFormat(locale().dateFormat(QLocale::LongFormat));
    if (m_calendarReady)
        calendarWidget()->setLocale(locale());
}

} // namespace calendar
