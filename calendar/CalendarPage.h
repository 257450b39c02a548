// SPDX-License-Identifier: MIT
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

namespace calendar {

// What a page of the month calendar says, as a person would say it.
namespace calendarpage {

// The date in a cell of a month's page, from the row of weeks it is in (0 for the first) and the
// day number it shows: the first row can hold the end of the month before, the last two the start
// of the month after.
QDate dateOfCell(int year, int month, int weekRow, int dayNumber);
// The weekday, day, month and year, in the locale's long date format.
QString dayName(const QLocale &locale, QDate date);
// The month and year the page shows, as the calendar's own title names them.
QString monthTitle(const QLocale &locale, int year, int month);

} // namespace calendarpage
} // namespace calendar
