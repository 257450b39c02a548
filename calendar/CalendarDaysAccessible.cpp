// SPDX-License-Identifier: MIT
#include "CalendarDaysAccessible.h"

#include "CalendarCellAccessible.h"
#include "CalendarPage.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QTableView>
#include <QTimer>

namespace calendar {

namespace {

// The key of a header cell, apart from those of the days (their Julian day numbers, which are
// never negative in the calendar's range).
qint64 headerKey(int row, int column, int columns)
{
    // The key counts the places row by row, starts at one and turns negative: with 8 columns, row
    // 0 column 0 gives -1 and row 2 column 0 gives -17. Without the added one the first place
    // would give 0, which is not negative, and dropCells tells headers from days by the sign.
    return -(qint64(row) * columns + column + 1);
}

} // namespace

// Both connections have the view as their context, so they end with it at the latest. The one for
// the page calls back into this object, which the view can outlive, so the destructor has to cut
// it.
CalendarDaysAccessible::CalendarDaysAccessible(QAbstractItemView *days, QCalendarWidget *calendar)
    : QAccessibleWidget(days, QAccessible::Table)
    , m_calendar(calendar)
{
    // Made only once a reader asks, so a run without one pays nothing for this.
    m_pageChanged = QObject::connect(calendar, &QCalendarWidget::currentPageChanged, days,
                                     [this] { pageChanged(); });
    // The grid taking the focus is told as the table's; its day is told after that, so that
    // the reader comes to the day rather than stopping at the table.
    m_focusChanged = QObject::connect(
        qApp, &QApplication::focusChanged, days, [days](QWidget *, QWidget *now) {
            // The signal is the application's and comes for every move of the focus, so other
            // widgets are turned away here.
            if (now != days)
                return;
            // The interface is looked up again when the timer fires instead of being captured,
            // since it may have been deleted by then. With the view as context, the call is
            // dropped if the view goes first.
            QTimer::singleShot(0, days, [days] {
                if (auto *grid = dynamic_cast<CalendarDaysAccessible *>(
                        QAccessible::queryAccessibleInterface(days)))
                    grid->tellFocusedDay();
            });
        });
}

CalendarDaysAccessible::~CalendarDaysAccessible()
{
    // Left connected, the page's handler would run on a deleted object, and the focus handler
    // would tell the day a second time beside that of a later interface for the same view.
    QObject::disconnect(m_pageChanged);
    QObject::disconnect(m_focusChanged);
    dropCells(false);
}

QAbstractItemView *CalendarDaysAccessible::days() const
{
    // The cast holds because the constructor takes nothing but an item view.
    return static_cast<QAbstractItemView *>(widget());
}

int CalendarDaysAccessible::firstDayRow() const
{
    // Read from the calendar at each call, so that a changed header format moves the days at once.
    // Once the calendar is destroyed its guarded pointer is null and the answer is 0.
    return m_calendar && m_calendar->horizontalHeaderFormat() != QCalendarWidget::NoHorizontalHeader
        ? 1
        : 0;
}

int CalendarDaysAccessible::firstDayColumn() const
{
    return m_calendar && m_calendar->verticalHeaderFormat() != QCalendarWidget::NoVerticalHeader
        ? 1
        : 0;
}

QDate CalendarDaysAccessible::dateAt(int row, int column) const
{
    const QAbstractItemModel *model = days()->model();
    if (!m_calendar || !model || row < firstDayRow() || column < firstDayColumn())
        return {};
    // A cell whose text is no number has no date, and toInt alone would return 0 for it.
    bool isNumber = false;
    const int day = model->index(row, column).data(Qt::DisplayRole).toInt(&isNumber);
    if (!isNumber)
        return {};
    // The row is counted from the first week, not from the model's top. In July 2000 with a row of
    // weekdays, model row 1 showing 30 is week row 0, and a 30 there belongs to June.
    return calendarpage::dateOfCell(m_calendar->yearShown(), m_calendar->monthShown(),
                                    row - firstDayRow(), day);
}

QAccessibleInterface *CalendarDaysAccessible::cell(int row, int column) const
{
    const QAbstractItemModel *model = days()->model();
    if (!model || row < 0 || column < 0 || row >= model->rowCount()
        || column >= model->columnCount())
        return nullptr;
    using Kind = CalendarCellAccessible::Kind;
    Kind kind = Kind::Day;
    QDate date;
    // Holds for headers only; a day replaces it below with its Julian day number, so that a day is
    // found by its date and a header by its place.
    qint64 key = headerKey(row, column, model->columnCount());
    if (row < firstDayRow()) {
        // Rows are tested first, so the corner where both headers meet counts as a column header.
        kind = Kind::ColumnHeader;
    } else if (column < firstDayColumn()) {
        kind = Kind::RowHeader;
    } else {
        date = dateAt(row, column);
        if (!date.isValid())
            return nullptr;
        key = date.toJulianDay();
    }
    // An id can outlast its interface. Then the lookup gives null, a new cell is made, and the
    // insert below overwrites the old id under the same key.
    if (const auto found = m_cells.constFind(key); found != m_cells.cend()) {
        if (QAccessibleInterface *made = QAccessible::accessibleInterface(*found))
            return made;
    }
    auto *made = new CalendarCellAccessible(days(), kind, row, column, date);
    // Registering hands the cell to the toolkit's cache, which keeps it until dropCells deletes it
    // by this id.
    m_cells.insert(key, QAccessible::registerAccessibleInterface(made));
    return made;
}

bool CalendarDaysAccessible::isValid() const
{
    // The toolkit drops what it would tell of an object that is not valid (ToolkitParts.h).
    return QAccessibleWidget::isValid() && days()->isVisible() && !m_turningPage;
}

QString CalendarDaysAccessible::text(QAccessible::Text t) const
{
    // A name set on the view itself wins over the month's title.
    if (t == QAccessible::Name && days()->accessibleName().isEmpty() && m_calendar)
        return calendarpage::monthTitle(m_calendar->locale(), m_calendar->yearShown(),
                                        m_calendar->monthShown());
    return QAccessibleWidget::text(t);
}

// The children are counted as the toolkit counts those of any table view when it tells which one
// has the focus: row by row, with a row and a column in front for the view's own headers, which
// the calendar hides and which have nothing to say.
int CalendarDaysAccessible::viewHeaderRows() const
{
    const auto *table = qobject_cast<const QTableView *>(days());
    return table && table->horizontalHeader() ? 1 : 0;
}

int CalendarDaysAccessible::viewHeaderColumns() const
{
    const auto *table = qobject_cast<const QTableView *>(days());
    return table && table->verticalHeader() ? 1 : 0;
}

int CalendarDaysAccessible::childIndex(int row, int column) const
{
    const QAbstractItemModel *model = days()->model();
    if (!model)
        return -1;
    // With 7 model columns and both view headers, row 1 column 2 is (1 + 1) * (7 + 1) + 2 + 1 =
    // 19. child() has to undo exactly this sum.
    return (row + viewHeaderRows()) * (model->columnCount() + viewHeaderColumns()) + column
        + viewHeaderColumns();
}

int CalendarDaysAccessible::childCount() const
{
    const QAbstractItemModel *model = days()->model();
    if (!model)
        return 0;
    return (model->rowCount() + viewHeaderRows()) * (model->columnCount() + viewHeaderColumns());
}

QAccessibleInterface *CalendarDaysAccessible::child(int index) const
{
    const QAbstractItemModel *model = days()->model();
    if (!model || index < 0)
        return nullptr;
    const int columns = model->columnCount() + viewHeaderColumns();
    // Index 19 of 8 columns gives row 19 / 8 - 1 = 1 and column 19 % 8 - 1 = 2. A place in the
    // view's own headers comes out as -1, for which cell() returns null.
    return cell(index / columns - viewHeaderRows(), index % columns - viewHeaderColumns());
}

int CalendarDaysAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const auto *ours = dynamic_cast<const CalendarCellAccessible *>(child);
    // A cell of another grid, or one no longer valid, has no index here, whatever row and column
    // it still holds.
    if (!ours || ours->parent() != this || !ours->isValid())
        return -1;
    return childIndex(ours->modelRow(), ours->modelColumn());
}

QAccessibleInterface *CalendarDaysAccessible::childAt(int x, int y) const
{
    // The reader gives screen coordinates, while indexAt expects those of the viewport.
    const QModelIndex index = days()->indexAt(days()->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? cell(index.row(), index.column()) : nullptr;
}

void CalendarDaysAccessible::pageChanged()
{
    dropCells(true);
    // The toolkit tells the day the focus comes to twice as it fills the new page, with the days
    // selected and unselected on the way: the page is told once it is filled, by its new name and
    // its day, which names the new month and year too.
    if (!days()->isVisible() || m_turningPage)
        return;
    m_turningPage = true;
    QTimer::singleShot(0, days(), [days = days()] {
        auto *grid
            = dynamic_cast<CalendarDaysAccessible *>(QAccessible::queryAccessibleInterface(days));
        if (!grid)
            return;
        grid->m_turningPage = false;
        QAccessibleEvent named(days, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&named);
        grid->tellFocusedDay();
    });
}

void CalendarDaysAccessible::tellFocusedDay()
{
    const QModelIndex current = days()->currentIndex();
    // Checked when the timer fires, as the focus may have moved on since it was set.
    if (!QAccessible::isActive() || !days()->hasFocus() || !current.isValid())
        return;
    QAccessibleEvent focus(days(), QAccessible::Focus);
    // The child must be numbered as child() reads it, or the reader would land on another day.
    focus.setChild(childIndex(current.row(), current.column()));
    QAccessible::updateAccessibility(&focus);
}

void CalendarDaysAccessible::dropCells(bool keepHeaders)
{
    // The loop has no step of its own: a kept cell advances the iterator, and erase returns the
    // next one.
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        QAccessibleInterface *made = QAccessible::accessibleInterface(*it);
        const bool keep = keepHeaders && made
            && (it.key() < 0 || made->isValid()); // a day still in its place on the new page
        if (keep) {
            ++it;
            continue;
        }
        // Deleted before the entry is erased, since the id is read from that entry.
        QAccessible::deleteAccessibleInterface(*it);
        it = m_cells.erase(it);
    }
}

} // namespace calendar
