// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessible>
#include <QDate>
#include <QModelIndex>
#include <QPointer>

class QAbstractItemView;

namespace calendar {

class CalendarDaysAccessible;

// One cell of the grid of days of a month calendar: a day named by its whole date, or the header
// of a column (the weekday's name) or of a row (the week's number). It is there for readers while
// its grid is and its day is on the page.
class CalendarCellAccessible : public QAccessibleInterface
{
public:
    enum class Kind { Day, ColumnHeader, RowHeader };

    // At that place in the grid's model; a day also by its date, which it keeps.
    CalendarCellAccessible(QAbstractItemView *days, Kind kind, int row, int column, QDate date);

    Kind kind() const { return m_kind; }
    int modelRow() const { return m_row; }
    int modelColumn() const { return m_column; }

    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

private:
    CalendarDaysAccessible *grid() const;
    QModelIndex index() const;

    QPointer<QAbstractItemView> m_days;
    Kind m_kind;
    int m_row;
    int m_column;
    QDate m_date;
};

} // namespace calendar
