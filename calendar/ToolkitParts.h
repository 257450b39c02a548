// SPDX-License-Identifier: MIT
#pragma once

class QCalendarWidget;
class QLineEdit;
class QTableView;
class QWidget;

// What the field relies on of the toolkit's own make-up of its widgets, which the toolkit's
// documentation does not promise: each in this one place, and each checked by
// tests/unit/tst_toolkitparts, which fails when a toolkit release changes it.
namespace calendar::toolkitparts {

// The calendar's grid of days: the one table view among the calendar widget's children (Qt 6.4
// to 6.8). Null if a release makes it otherwise.
QTableView *calendarDays(QCalendarWidget *calendar);

// Whether a part of the calendar is one of the buttons of its navigation bar (the month, the
// year, the months before and after), which are tool buttons.
bool isCalendarButton(const QWidget *part);

// How far a line edit keeps its text from the edges of its text area (inside its contents and
// text margins) on either side: QLineEdit's fixed horizontal margin, two pixels.
inline constexpr int lineEditTextInset = 2;

// Not code but a rule the field's accessible parts keep to: the toolkit's bridge to screen
// readers tells them nothing of an object whose accessible interface is not valid
// (QAccessibleInterface::isValid()). The field while its date changes, its text box always and the
// calendar's days while hidden are not valid, so that what the toolkit would tell of them, which
// would mislead a reader, reaches none. Checked with a reader on a bus by
// tests/e2e/tst_screenreader rather than here.

} // namespace calendar::toolkitparts
