// SPDX-License-Identifier: MIT
#include "DateTimePicker.h"

#include "CalendarAccessibility.h"
#include "DateRange.h"
#include "DateTimeValue.h"
#include "LineHeight.h"
#include "ToolkitParts.h"
#include "WholeText.h"
#include "platform/FixedPalette.h"
#include "platform/Placement.h"
#include "platform/Wayland.h"

#include <QCalendarWidget>
#include <QDateTime>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTextCharFormat>

#include <algorithm>
#include <utility>

namespace calendar {

namespace {

// A thin border, one pixel; the field's height is counted in them.
constexpr int thinBorder = 1;
constexpr int bordersInHeight = 8;

bool isDigitKey(const QKeyEvent *event)
{
    const QString text = event->text();
    return text.size() == 1 && text.front() >= u'0' && text.front() <= u'9'
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

using namespace datetimevalue;

DateTimePicker::DateTimePicker(QWidget *parent)
    : QDateEdit(parent)
{
    installAccessibleInterfaces();
    // The drop-down arrow takes the place of spin buttons.
    setCalendarPopup(true);
    useLongDateFormat();
    const QDateTime now = QDateTime::currentDateTime();
    m_value = fromDateTime(now.date(), now.time());
    setDateRange(dateOf(m_minimum), dateOf(m_maximum));
    showValue();
    connect(this, &QDateEdit::dateChanged, this, &DateTimePicker::takeUserDate);
    lineEdit()->installEventFilter(this);
    new WholeText(this, lineEdit());
}

QCalendarWidget *DateTimePicker::calendar()
{
    // The calendar is made when it is first wanted, since most runs never open it.
    QCalendarWidget *calendar = calendarWidget();
    if (!m_calendarReady) {
        m_calendarReady = true;
        connect(calendar, &QCalendarWidget::currentPageChanged, this,
                &DateTimePicker::keepPageInRange);
        // The open calendar holds the keyboard, so the window manager never sees its closing
        // shortcut: the calendar takes it, from whichever of its parts has the focus.
        calendar->installEventFilter(this);
        for (QWidget *part : calendar->findChildren<QWidget *>())
            part->installEventFilter(this);
        // Placed again as it shows, before it is mapped: the toolkit's place is on the monitor of
        // the field's bottom-left corner, over the field's bottom row.
        calendar->window()->installEventFilter(this);
        // It is closed when the window moves: below a field that has gone elsewhere, or off the
        // screen, it would go on holding the keyboard.
        window()->installEventFilter(this);
        calendar->setLocale(locale());
        if (m_colors)
            applyCalendarColors();
        markDaysOutsideRange();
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
    if (m_calendarReady)
        markDaysOutsideRange();
}

void DateTimePicker::setMaximum(double maximum)
{
    m_maximum = maximum;
    setMaximumDate(dateOf(maximum));
    setValue(m_value);
    if (m_calendarReady)
        markDaysOutsideRange();
}

void DateTimePicker::setCalendarColors(const CalendarColors &colors)
{
    m_colors = colors;
    if (m_calendarReady) {
        applyCalendarColors();
        markDaysOutsideRange();
    }
}

void DateTimePicker::applyCalendarColors()
{
    // Worked out when the calendar is made, which most runs never do.
    const CalendarColors colors = readableColors(*m_colors);
    QCalendarWidget *calendar = calendarWidget();
    // Every role the calendar's own, so that none follows a later change of colour scheme.
    QPalette palette = calendar->palette();
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = QPalette::ColorGroup(group);
            const auto r = QPalette::ColorRole(role);
            palette.setBrush(g, r, palette.brush(g, r));
        }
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
    // The day grid paints the days outside the range on its window colour; there they stand on the
    // month's background, like the neighbouring days.
    if (QTableView *days = toolkitparts::calendarDays(calendar)) {
        QPalette grid = palette;
        for (const auto group : {QPalette::Active, QPalette::Inactive})
            grid.setColor(group, QPalette::Window, colors.monthBackground);
        days->setPalette(grid);
    }

    // Weekends in the same colour as the other days: the calendar marks no day as different.
    QTextCharFormat dayFormat;
    dayFormat.setForeground(colors.text);
    for (const auto day : {Qt::Saturday, Qt::Sunday})
        calendar->setWeekdayTextFormat(day, dayFormat);

    // A colour scheme tool may set its palette on each of the calendar's parts: they all get back
    // what they have now, the popup window that holds the calendar first.
    if (!m_calendarPalettes)
        m_calendarPalettes = new platform::FixedPalette(calendar);
    // The calendar's buttons are put back but not watched: the calendar sets their palettes again
    // once they are put back, and watching that too would put them back without end.
    QList<QWidget *> parts{calendar->window(), calendar};
    QList<QWidget *> buttons;
    for (QWidget *part : calendar->findChildren<QWidget *>())
        (toolkitparts::isCalendarButton(part) ? buttons : parts).append(part);
    m_calendarPalettes->keep(parts, buttons);
}

void DateTimePicker::markDaysOutsideRange()
{
    // The calendar refuses the days outside the range but draws them like any other; they take the
    // look of the neighbouring days, so that they look as unavailable as they are. A page shows at
    // most six weeks, so only the days near the limits can appear.
    QCalendarWidget *calendar = calendarWidget();
    calendar->setDateTextFormat(QDate(), QTextCharFormat());
    QTextCharFormat unavailable;
    unavailable.setForeground(calendar->palette().color(QPalette::Disabled, QPalette::Text));
    const QDate lowest = minimumDate();
    const QDate highest = maximumDate();
    constexpr int daysOnAPage = 42;
    for (QDate day = QDate(lowest.year(), lowest.month(), 1).addDays(-daysOnAPage); day < lowest;
         day = day.addDays(1))
        calendar->setDateTextFormat(day, unavailable);
    for (QDate day = highest.addDays(1); day <= highest.addDays(daysOnAPage); day = day.addDays(1))
        calendar->setDateTextFormat(day, unavailable);
}

int DateTimePicker::heightForFont() const
{
    // The line height of the faces the field's texts are drawn in, so that a script taller than
    // the font, drawn by another face, shows whole. Every name of a month and a day goes in, so
    // that the height does not change with the date.
    const QLocale locale = this->locale();
    QString texts = textFromDateTime(dateTime());
    for (int month = 1; month <= 12; ++month)
        texts += u' ' + locale.monthName(month) + u' ' + locale.standaloneMonthName(month);
    for (int day = 1; day <= 7; ++day)
        texts += u' ' + locale.dayName(day) + u' ' + locale.standaloneDayName(day);
    return bordersInHeight * thinBorder + lineHeightOf(font(), texts);
}

void DateTimePicker::changeEvent(QEvent *event)
{
    QDateEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        resize(width(), heightForFont());
    else if (event->type() == QEvent::LocaleChange) {
        useLongDateFormat();
        resize(width(), heightForFont());
    }
}

void DateTimePicker::focusInEvent(QFocusEvent *event)
{
    QDateEdit::focusInEvent(event);
    // Back from the calendar, the toolkit keeps the length the selection had before the change.
    if (std::exchange(m_changedInCalendar, false))
        selectCurrentPart();
}

bool DateTimePicker::event(QEvent *event)
{
    // Digits typed into a part are taken before anything else can act on the field.
    switch (event->type()) {
    case QEvent::KeyPress:
        if (!isDigitKey(static_cast<QKeyEvent *>(event)))
            finishTyping();
        break;
    case QEvent::FocusOut:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::LocaleChange:
        finishTyping();
        break;
    default:
        break;
    }
    return QDateEdit::event(event);
}

bool DateTimePicker::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && m_calendarReady && watched == calendarWidget()->window())
        placeCalendar(calendarWidget()->window());
    if (event->type() == QEvent::Move && m_calendarReady && watched == window()
        && calendarWidget()->window()->isVisible())
        calendarWidget()->window()->close();
    if (event->type() == QEvent::KeyPress && watched != lineEdit()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F4 && key->modifiers() == Qt::AltModifier) {
            calendarWidget()->window()->close();
            window()->close();
            return true;
        }
    }
    if (watched == lineEdit()
        && (event->type() == QEvent::MouseButtonPress
            || event->type() == QEvent::MouseButtonDblClick))
        finishTyping();
    return QDateEdit::eventFilter(watched, event);
}

void DateTimePicker::keyPressEvent(QKeyEvent *event)
{
    if (typeDigit(event)) {
        event->accept();
        return;
    }
    // F4 and Alt+Down open the calendar, the keys of a drop-down list.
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

std::optional<DatePartField> DateTimePicker::currentPart() const
{
    const int index = currentSectionIndex();
    // The parts are read from the format as the toolkit reads it; where the two disagree, the
    // toolkit's own behaviour stays.
    if (m_parts.size() != sectionCount() || index < 0 || index >= m_parts.size())
        return std::nullopt;
    return m_parts.at(index);
}

bool DateTimePicker::onWeekdayName() const
{
    const std::optional<DatePartField> part = currentPart();
    return part && part->part == DatePart::Weekday;
}

void DateTimePicker::selectCurrentPart()
{
    // A step of nought selects the current part as it now reads; the toolkit keeps the length of
    // the selection it had before a change of text.
    QDateEdit::stepBy(0);
}

// The toolkit's own typing fails whenever the format names the weekday: the weekday typed over
// disagrees with the new date and the text is refused. So digits are taken here: they collect in
// the current part until it is full (or can take no further digit), then the date changes in that
// part alone and the weekday follows. A date that does not exist or lies outside the range is
// refused and the value stays.
bool DateTimePicker::typeDigit(const QKeyEvent *event)
{
    if (!isDigitKey(event))
        return false;
    const std::optional<DatePartField> part = currentPart();
    if (!part)
        return false;
    if (part->part == DatePart::Weekday)
        return true; // no digit names a weekday
    if (!part->isNumber() && part->part != DatePart::MonthName)
        return false;
    const int index = currentSectionIndex();
    if (m_typedPart != index) {
        selectCurrentPart();
        const QString text = lineEdit()->text();
        const int start = lineEdit()->selectionStart();
        if (start < 0)
            return false;
        m_textBeforeTyped = text.left(start);
        m_textAfterTyped = text.mid(start + lineEdit()->selectedText().size());
        m_typed.clear();
        m_typedPart = index;
    }
    m_typed += event->text();
    const bool isDay = part->part == DatePart::Day;
    const QChar first = m_typed.front();
    const bool full = m_typed.size() >= part->digits()
        || (part->part != DatePart::Year && first > (isDay ? u'3' : u'1'));
    if (full) {
        finishTyping();
        return true;
    }
    // The digits so far stand in the part, selected, until it is full or left.
    const QSignalBlocker blocker(lineEdit());
    m_writingText = true;
    lineEdit()->setText(m_textBeforeTyped + m_typed + m_textAfterTyped);
    m_writingText = false;
    lineEdit()->setSelection(m_textBeforeTyped.size(), m_typed.size());
    return true;
}

void DateTimePicker::finishTyping()
{
    if (m_typedPart < 0)
        return;
    const int index = std::exchange(m_typedPart, -1);
    const QString typed = std::exchange(m_typed, QString());
    if (index >= m_parts.size() || typed.isEmpty())
        return;
    const DatePartField part = m_parts.at(index);
    int number = typed.toInt();
    if (part.part == DatePart::Year && part.letters == 2)
        number += date().year() / 100 * 100;
    const std::optional<QDate> typedDay
        = typedDate(date(), part.part, number, minimumDate(), maximumDate());
    // The date's own text again, changed or refused, with the part selected.
    setDate(typedDay.value_or(date()));
    if (lineEdit()->text() != textFromDateTime(dateTime())) {
        const QSignalBlocker blocker(lineEdit());
        lineEdit()->setText(textFromDateTime(dateTime()));
    }
    setCurrentSectionIndex(index);
    selectCurrentPart();
}

// Free-text input is off: the edit takes no text but the field's own. Whatever else would reach it,
// whichever way (a paste from the clipboard or the selection, a drop, the edit's own menu, keys the
// edit handles itself), is refused and the edit keeps its text; typed digits, steps and the
// calendar change the date one part at a time.
QValidator::State DateTimePicker::validate(QString &input, int &pos) const
{
    const QValidator::State state = QDateEdit::validate(input, pos);
    if (m_writingText)
        return std::max(state, QValidator::Intermediate);
    return input == textFromDateTime(dateTime()) ? state : QValidator::Invalid;
}

// The name of the weekday steps the date a day at a time, so that it goes on across weeks; the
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
    // The field opens its calendar only from a press on its arrow. With its calendar the toolkit
    // draws and hit-tests the field as an editable combo box, so the style says where the arrow
    // is: at the right end, or at the left from right to left.
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QPointF arrow
        = style()
              ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this)
              .center();
    QMouseEvent press(QEvent::MouseButtonPress, arrow, mapToGlobal(arrow), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    mousePressEvent(&press);
}

void DateTimePicker::placeCalendar(QWidget *popup) const
{
    // Below the field on the monitor that shows most of it, which may not be the one holding its
    // corner.
    const QRect field = platform::placement::onDesktop(*this);
    if (platform::wayland::isNative()) {
        popup->move(platform::placement::dropDownPosition(field, popup->size(), layoutDirection()));
        return;
    }
    QList<platform::placement::Monitor> monitors;
    for (const QScreen *screen : QGuiApplication::screens())
        monitors.append({screen->geometry(), screen->availableGeometry()});
    const int monitor = platform::placement::monitorShowingMost(field, monitors);
    if (monitor < 0)
        return;
    popup->move(platform::placement::dropDownPosition(
        field, popup->size(), monitors.at(monitor).available, layoutDirection()));
}

void DateTimePicker::calendarFollowsLocale()
{
    QCalendarWidget *calendar = calendarWidget();
    const int year = calendar->yearShown();
    const int month = calendar->monthShown();
    calendar->setLocale(locale());
    // A new first day of the week moves the days under the cell the calendar marks: it marks the
    // field's date again, on the page it showed.
    calendar->setSelectedDate(date());
    calendar->setCurrentPage(year, month);
    // The calendar's size follows the new names; the window that holds it is told, so that it
    // opens at that size, not at the one it had. An open one takes it at once, smaller too, and
    // is placed again below the field.
    calendar->updateGeometry();
    // Once the field has its new height too.
    QMetaObject::invokeMethod(this, &DateTimePicker::fitOpenCalendar, Qt::QueuedConnection);
}

void DateTimePicker::fitOpenCalendar()
{
    QWidget *popup = calendarWidget()->window();
    if (popup->isVisible()) {
        popup->adjustSize();
        placeCalendar(popup);
    }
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
    if (m_calendarReady && calendarWidget()->isVisible())
        m_changedInCalendar = true;
}

void DateTimePicker::useLongDateFormat()
{
    const std::optional<DatePartField> before = currentPart();
    setDisplayFormat(locale().dateFormat(QLocale::LongFormat));
    m_parts = datePartsOf(displayFormat());
    if (m_calendarReady)
        calendarFollowsLocale();
    if (!before || !hasFocus())
        return;
    // The same kind of part stays current, wherever the new format puts it, and is selected whole.
    const auto sameKind = [&](const DatePartField &part) {
        const auto kind = [](DatePart p) {
            return p == DatePart::MonthName ? DatePart::Month : p;
        };
        return kind(part.part) == kind(before->part);
    };
    const auto found = std::find_if(m_parts.cbegin(), m_parts.cend(), sameKind);
    if (found != m_parts.cend() && m_parts.size() == sectionCount())
        setCurrentSectionIndex(int(found - m_parts.cbegin()));
    selectCurrentPart();
}

} // namespace calendar
