// SPDX-License-Identifier: MIT
#include "CalendarPage.h"

namespace calendar::calendarpage {

namespace {

// A week has seven days: a day number above twice that cannot be in the first row of a month's
// own days, nor one below it in the rows after the fourth.
constexpr int twoWeeks = 14;
constexpr int lastRowsFrom = 4;

} // namespace

QDate dateOfCell(int year, int month, int weekRow, int dayNumber)
{
    const QDate first(year, month, 1);
    if (!first.isValid() || dayNumber < 1)
        return {};
    QDate page = first;
    if (weekRow == 0 && dayNumber > twoWeeks)
        page = first.addMonths(-1);
    else if (weekRow >= lastRowsFrom && dayNumber <= twoWeeks)
        page = first.addMonths(1);
    return QDate(page.year(), page.month(), dayNumber);
}

QString dayName(const QLocale &locale, QDate date)
{
    return locale.toString(date, QLocale::LongFormat);
}

QString monthTitle(const QLocale &locale, int year, int month)
{
    const QDate first(year, month, 1);
    return QStringLiteral("%1 %2").arg(locale.standaloneMonthName(month, QLocale::LongFormat),
                                       locale.toString(first, QStringLiteral("yyyy")));
}

} // namespace calendar::calendarpage
