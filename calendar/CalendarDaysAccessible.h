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
// and year it shows, whose columns are headed by the weekdays' names and whose cells are named by
// their whole dates, so that a reader says "Monday, July 3, 2000" rather than "3". A new page is
// told as a new name of the table, "August 2000".
class CalendarDaysAccessible : public QAccessibleWidget, public QAccessibleTableInterface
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

    void *interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface *> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *event) override;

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
};

} // namespace calendar
