// SPDX-License-Identifier: MIT
#include "CalendarCellAccessible.h"

#include "CalendarDaysAccessible.h"
#include "CalendarPage.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QItemSelectionModel>

namespace calendar {

namespace {

constexpr int daysInWeek = 7;

} // namespace

// For a header the date stays null; row and column count from the model's origin, so they include
// the calendar's own header row and column.
CalendarCellAccessible::CalendarCellAccessible(QAbstractItemView *days, Kind kind, int row,
                                               int column, QDate date)
    : m_days(days)
    , m_kind(kind)
    , m_row(row)
    , m_column(column)
    , m_date(date)
{ }

// Asks the toolkit for the view's interface on each call instead of keeping a pointer; null once
// the view is gone or if its interface is of another class.
CalendarDaysAccessible *CalendarCellAccessible::grid() const
{
    if (!m_days)
        return nullptr;
    return dynamic_cast<CalendarDaysAccessible *>(QAccessible::queryAccessibleInterface(m_days));
}

// Looked up afresh from row and column each time, so no model index is held across a page change.
QModelIndex CalendarCellAccessible::index() const
{
    if (!m_days || !m_days->model())
        return {};
    return m_days->model()->index(m_row, m_column);
}

// The grid's dropCells relies on this to decide which days survive a page change; headers are not
// tied to a date.
bool CalendarCellAccessible::isValid() const
{
    const CalendarDaysAccessible *days = grid();
    // A day is gone once its page is.
    return days && days->calendar() && index().isValid()
        && (m_kind != Kind::Day || days->dateAt(m_row, m_column) == m_date);
}

QWindow *CalendarCellAccessible::window() const
{
    return m_days ? m_days->window()->windowHandle() : nullptr;
}

// The same interface the grid compares with itself in indexOfChild.
QAccessibleInterface *CalendarCellAccessible::parent() const
{
    return m_days ? QAccessible::queryAccessibleInterface(m_days) : nullptr;
}

QString CalendarCellAccessible::text(QAccessible::Text t) const
{
    const CalendarDaysAccessible *days = grid();
    if (t != QAccessible::Name || !days || !days->calendar())
        return {};
    const QCalendarWidget *calendar = days->calendar();
    switch (m_kind) {
    case Kind::Day:
        // The kept date names the month too, so a neighbouring month's day is not read as one of
        // the shown month.
        return calendarpage::dayName(calendar->locale(), m_date);
    case Kind::ColumnHeader: {
        // Qt counts Monday as 1 and Sunday as 7. With weeks starting on Sunday and days from
        // column 1, column 1 gives 6 % 7 + 1 = 7, and column 2 gives 7 % 7 + 1 = 1, Monday.
        const int weekday
            = (calendar->firstDayOfWeek() - 1 + m_column - days->firstDayColumn()) % daysInWeek + 1;
        return calendar->locale().dayName(weekday, QLocale::LongFormat);
    }
    case Kind::RowHeader:
        return index().data(Qt::DisplayRole).toString();
    }
    return {};
}

QRect CalendarCellAccessible::rect() const
{
    const QModelIndex cell = index();
    if (!cell.isValid())
        return {};
    const QRect place = m_days->visualRect(cell);
    // visualRect is relative to the viewport, while readers expect screen coordinates.
    return place.translated(m_days->viewport()->mapToGlobal(QPoint(0, 0)));
}

QAccessible::Role CalendarCellAccessible::role() const
{
    switch (m_kind) {
    case Kind::Day:
        return QAccessible::Cell;
    case Kind::ColumnHeader:
        return QAccessible::ColumnHeader;
    case Kind::RowHeader:
        return QAccessible::RowHeader;
    }
    return QAccessible::Cell;
}

QAccessible::State CalendarCellAccessible::state() const
{
    QAccessible::State state;
    const QModelIndex cell = index();
    // A valid index also proves that the view still exists, so m_days is used below without
    // another check.
    if (!cell.isValid()) {
        state.invalid = true;
        return state;
    }
    if (!m_days->isVisible())
        state.invisible = true;
    if (m_kind != Kind::Day)
        return state;
    // The days outside the range cannot be picked.
    if (!(cell.flags() & Qt::ItemIsEnabled))
        state.disabled = true;
    state.focusable = true;
    state.selectable = true;
    state.selected = m_days->selectionModel() && m_days->selectionModel()->isSelected(cell);
    // The current cell counts as focused only while the grid itself has the keyboard.
    state.focused = m_days->hasFocus() && m_days->currentIndex() == cell;
    return state;
}

} // namespace calendar
