// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessibleWidget>
#include <QDate>
#include <QHash>
#include <QPointer>

class QAbstractItemView;
class QCalendarWidget;

namespace calendar {

class CalendarCellAccessible;

// The grid of days of a month calendar as a screen reader meets it: a table named by the month
// and year it shows, whose first row holds the weekdays' names and whose cells are named by their
// whole dates, so that a reader says "Monday, July 3, 2000" rather than "3". Each move tells the
// day it comes to, once, which names the month and year of a new page; the table tells its new
// name too, "August 2000".
//
// It offers readers no table of rows and columns: a reader would read a whole week at each move
// from one row to another, and the weekday again before every day, which the day's name holds.
// While the calendar is hidden the grid and its days are not there for readers (not valid), so
// that nothing the toolkit tells of them, as the field's date changes, reaches a reader.
class CalendarDaysAccessible : public QAccessibleWidget
{
public:
    // The day grid of that calendar.
    CalendarDaysAccessible(QAbstractItemView *days, QCalendarWidget *calendar);
    ~CalendarDaysAccessible() override;

    QCalendarWidget *calendar() const { return m_calendar; }
    QAbstractItemView *days() const;
    // Where the days start in the grid's model, after the row of weekdays and the column of week
    // numbers when the calendar shows them.
    int firstDayRow() const;
    int firstDayColumn() const;
    // The date in that cell of the model; invalid for a header.
    QDate dateAt(int row, int column) const;
    // The cell of the model at that place, made when first asked for.
    QAccessibleInterface *cell(int row, int column) const;

    bool isValid() const override;
    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

    // Tells the reader which day has the focus, while the grid has it.
    void tellFocusedDay();

private:
    int viewHeaderRows() const;
    int viewHeaderColumns() const;
    int childIndex(int row, int column) const;
    void pageChanged();
    void dropCells(bool keepHeaders);

    QPointer<QCalendarWidget> m_calendar;
    QMetaObject::Connection m_pageChanged;
    QMetaObject::Connection m_focusChanged;
    // The cells made so far: the days by their dates, the headers by their places.
    mutable QHash<qint64, QAccessible::Id> m_cells;
    // A new page is being filled.
    bool m_turningPage = false;
};

} // namespace calendar
