// SPDX-License-Identifier: MIT
#include "TimeRendering.h"

namespace titleclock {

namespace {

// Writes a time by walking the long time format from left to right and copying whatever is not an
// element. appendTime() measures each run of a letter with runLength() and writes the numbers
// through appendNumber(). The marker is tried first at every position, since its "M"s would
// otherwise be read as elements of their own.
constexpr QStringView marker = u"AMPM";

// Right for values from 0 to 99: 7 gives "07" with twoDigits and "7" without, while 12 gives "12"
// either way.
void appendNumber(QString &out, int value, bool twoDigits)
{
    if (twoDigits || value >= 10)
        out += QChar(u'0' + value / 10);
    out += QChar(u'0' + value % 10);
}

qsizetype runLength(QStringView format, qsizetype at)
{
    const QChar letter = format.at(at).toLower();
    qsizetype end = at;
    while (end < format.size() && format.at(end).toLower() == letter)
        ++end;
    return end - at;
}

} // namespace

void appendTime(QString &out, const TimeFormatSettings &settings, const QTime &time)
{
    const QStringView format = settings.longTimeFormat;
    const bool twelveHour = format.contains(marker, Qt::CaseInsensitive);
    const int hour24 = time.hour();
    // Hours 0 and 12 both read 12 on the 12-hour clock, and 13 reads 1.
    const int hour = !twelveHour ? hour24 : (hour24 % 12 == 0 ? 12 : hour24 % 12);

    // Literals and the separator leave this set, so that "h:mm" finds its minutes; seconds or a
    // designator clear it.
    bool afterHour = false;
    for (qsizetype i = 0; i < format.size();) {
        if (format.mid(i).startsWith(marker, Qt::CaseInsensitive)) {
            out += hour24 < 12 ? settings.amDesignator : settings.pmDesignator;
            afterHour = false;
            i += marker.size();
            continue;
        }
        const QChar c = format.at(i).toLower();
        if (c == u'h' || c == u'm' || c == u's') {
            const qsizetype run = runLength(format, i);
            const bool twoDigits = run >= 2;
            if (c == u'h')
                appendNumber(out, hour, twoDigits);
            else if (c == u's')
                appendNumber(out, time.second(), twoDigits);
            else if (afterHour)
                appendNumber(out, time.minute(), twoDigits);
            else
                out += format.mid(i, run); // the formats built here never have such an "m"
            afterHour = c == u'h';
            i += run;
            continue;
        }
        if (c == u':')
            out += settings.timeSeparator;
        else
            out += format.at(i);
        ++i;
    }
}

QString renderTime(const TimeFormatSettings &settings, const QTime &time)
{
    QString out;
    appendTime(out, settings, time);
    return out;
}

} // namespace titleclock
