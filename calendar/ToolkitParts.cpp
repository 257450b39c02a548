// SPDX-License-Identifier: MIT
#include "ToolkitParts.h"

#include <QCalendarWidget>
#include <QTableView>
#include <QToolButton>

namespace calendar::toolkitparts {

QTableView *calendarDays(QCalendarWidget *calendar)
{
    // The search is recursive, so a table view nested at any depth counts towards the one.
    const QList<QTableView *> views = calendar->findChildren<QTableView *>();
    return views.size() == 1 ? views.front() : nullptr;
}

bool isCalendarButton(const QWidget *part)
{
    // A null part gives false; a subclass of QToolButton gives true.
    return qobject_cast<const QToolButton *>(part);
}

} // namespace calendar::toolkitparts
