// SPDX-License-Identifier: MIT
#include "DateParts.h"

namespace calendar {

namespace {

// Counts the run of the same letter from this place, at most so many: "ddddd" with a limit of 4
// gives 4, and the fifth letter starts a part of its own.
int repeatAt(QStringView format, qsizetype at, int most)
{
    int count = 1;
    while (count < most && at + count < format.size() && format[at + count] == format[at])
        ++count;
    return count;
}

} // namespace

// For "d 'de' MMMM yyyy" this gives Day with 1 letter, MonthName with 4 and Year with 4; the
// quoted "de" is passed over, though d is a format letter.
QList<DatePartField> datePartsOf(QStringView format)
{
    QList<DatePartField> parts;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'\'') {
            if (i + 1 < format.size() && format[i + 1] == u'\'')
                ++i; // a quote mark written twice stands for itself
            else
                quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        int letters = 0;
        DatePart part = DatePart::Other;
        switch (c.unicode()) {
        case u'd':
            letters = repeatAt(format, i, 4);
            part = letters >= 3 ? DatePart::Weekday : DatePart::Day;
            break;
        case u'M':
            letters = repeatAt(format, i, 4);
            part = letters >= 3 ? DatePart::MonthName : DatePart::Month;
            break;
        case u'y':
            // One or three letters: the toolkit reads "yy" and takes the rest as text.
            letters = repeatAt(format, i, 4);
            if (letters < 2)
                continue;
            // "yyy" counts as two letters; the third is then met alone and skipped above.
            letters = letters == 4 ? 4 : 2;
            part = DatePart::Year;
            break;
        case u'h':
        case u'H':
        case u'm':
        case u's':
            // Time parts stay Other but are still listed, so that a part's index matches the
            // toolkit's section index.
            letters = repeatAt(format, i, 2);
            break;
        case u'z':
            letters = repeatAt(format, i, 3);
            break;
        case u't':
            letters = 1;
            break;
        case u'a':
        case u'A':
            letters = i + 1 < format.size() && format[i + 1].toLower() == u'p' ? 2 : 1;
            break;
        default:
            continue;
        }
        parts.append({part, letters});
        // One less than the part's length, as the loop adds the last step.
        i += letters - 1;
    }
    return parts;
}

} // namespace calendar
