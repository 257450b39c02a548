// SPDX-License-Identifier: MIT
#include "CalendarAccessibility.h"

#include "CalendarDaysAccessible.h"
#include "DateTimePicker.h"
#include "DateTimePickerAccessible.h"
#include "platform/Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QTableView>

namespace calendar {

namespace {

// The field's own text box, which the field presents as its text: it is never there for readers
// by itself, so that what the toolkit tells of its selection, as each part is selected, reaches
// none (the toolkit drops what it would tell of an object that is not valid: ToolkitParts.h).
class FieldTextBoxAccessible : public QAccessibleWidget
{
public:
    explicit FieldTextBoxAccessible(QWidget *box)
        : QAccessibleWidget(box)
    { }

    bool isValid() const override { return false; }
};

QAccessibleInterface *accessibleInterface(const QString &, QObject *object)
{
    if (auto *field = qobject_cast<DateTimePicker *>(object))
        return new DateTimePickerAccessible(field);
    if (auto *box = qobject_cast<QLineEdit *>(object);
        box && qobject_cast<DateTimePicker *>(box->parentWidget()))
        return new FieldTextBoxAccessible(box);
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
