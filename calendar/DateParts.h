// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QStringView>

namespace calendar {

// What one part of a date format shows.
enum class DatePart {
    Weekday, // ddd, dddd
    Day, // d, dd
    Month, // M, MM
    MonthName, // MMM, MMMM
    Year, // yy, yyyy
    Other, // a time or zone part, which a date field does not edit
};

struct DatePartField
{
    DatePart part = DatePart::Other;
    int letters = 0; // as written in the format

    bool isNumber() const
    {
        return part == DatePart::Day || part == DatePart::Month || part == DatePart::Year;
    }
    // The most digits typed into it: four for a long year, two for the rest.
    int digits() const { return part == DatePart::Year && letters == 4 ? 4 : 2; }
    friend bool operator==(const DatePartField &a, const DatePartField &b)
    {
        return a.part == b.part && a.letters == b.letters;
    }
};

// The parts of a format as the toolkit's date field splits it, in order. Quoted text and other
// letters are literal.
QList<DatePartField> datePartsOf(QStringView format);

} // namespace calendar
