// SPDX-License-Identifier: MIT
#include "CalendarAccessibility.h"

#include "CalendarDaysAccessible.h"
#include "DateTimePicker.h"
#include "DateTimePickerAccessible.h"
#include "platform/Accessibility.h"

#include <QAccessible>
#include <QCalendarWidget>
#include <QTableView>

namespace calendar {

namespace {

QAccessibleInterface *accessibleInterface(const QString &, QObject *object)
{
    if (auto *field = qobject_cast<DateTimePicker *>(object))
        return new DateTimePickerAccessible(field);
    // The calendar's grid of days is the one table view it holds.
    if (auto *days = qobject_cast<QTableView *>(object)) {
        if (auto *calendar = qobject_cast<QCalendarWidget *>(days->parentWidget()))
            return new CalendarDaysAccessible(days, calendar);
    }
    return nullptr;
}

} // namespace

void installAccessibleInterfaces()
{
    platform::installAccessibleFactory(accessibleInterface);
}

} // namespace calendar
