// SPDX-License-Identifier: MIT
#include "TimeFormatSettings.h"

#include <QList>

namespace titleclock {

namespace {

struct PatternToken
{
    enum Kind { Literal, Hour, Minute, Marker, OtherField } kind;
    QString text;
};

// Splits a time pattern in the toolkit's notation into its fields and the literal text between
// them; quoted text is literal, and '' stands for a quote.
QList<PatternToken> tokenize(const QString &pattern)
{
    QList<PatternToken> tokens;
    const auto addLiteral = [&tokens](QChar c) {
        if (tokens.isEmpty() || tokens.back().kind != PatternToken::Literal)
            tokens.append(PatternToken{PatternToken::Literal, {}});
        tokens.back().text += c;
    };
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (c == u'\'') {
            qsizetype j = i + 1;
            if (j < pattern.size() && pattern.at(j) == u'\'') {
                addLiteral(c);
                i = j + 1;
                continue;
            }
            for (; j < pattern.size(); ++j) {
                if (pattern.at(j) == u'\'') {
                    if (j + 1 < pattern.size() && pattern.at(j + 1) == u'\'') {
                        addLiteral(u'\'');
                        ++j;
                        continue;
                    }
                    break;
                }
                addLiteral(pattern.at(j));
            }
            i = j + 1;
            continue;
        }
        if (c == u'a' || c == u'A') {
            const qsizetype length
                = (i + 1 < pattern.size() && pattern.at(i + 1).toLower() == u'p') ? 2 : 1;
            tokens.append(PatternToken{PatternToken::Marker, pattern.mid(i, length)});
            i += length;
            continue;
        }
        if (c == u'h' || c == u'H' || c == u'm' || c == u's' || c == u'z' || c == u't') {
            qsizetype j = i;
            while (j < pattern.size() && pattern.at(j) == c)
                ++j;
            const auto kind = (c == u'h' || c == u'H') ? PatternToken::Hour
                : c == u'm'                            ? PatternToken::Minute
                                                       : PatternToken::OtherField;
            tokens.append(PatternToken{kind, pattern.mid(i, j - i)});
            i = j;
            continue;
        }
        addLiteral(c);
        ++i;
    }
    return tokens;
}

} // namespace

TimeFormatSettings TimeFormatSettings::from(const std::optional<QLocale> &locale)
{
    if (!locale)
        return fallback();
    // The short pattern is the one whose separator is a separator: long ones may spell the parts
    // out ("AP h시 m분 s초"). Only the items are read from it; the title shows hours, minutes and
    // seconds whatever the pattern holds.
    return fromPattern(locale->timeFormat(QLocale::ShortFormat), locale->amText(),
                       locale->pmText());
}

TimeFormatSettings TimeFormatSettings::fromPattern(const QString &timePattern, const QString &am,
                                                   const QString &pm)
{
    TimeFormatSettings settings;
    settings.amDesignator = am;
    settings.pmDesignator = pm;

    const QList<PatternToken> tokens = tokenize(timePattern);
    qsizetype hour = -1;
    qsizetype marker = -1;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (tokens.at(i).kind == PatternToken::Hour && hour < 0)
            hour = i;
        if (tokens.at(i).kind == PatternToken::Marker && marker < 0)
            marker = i;
    }
    if (hour >= 0) {
        const QString &hourField = tokens.at(hour).text;
        settings.leadingZeroHours = hourField.size() >= 2;
        // "H" is always 24-hour; "h" is 12-hour only with a marker, as the toolkit renders it.
        settings.twentyFourHour = hourField.front() == u'H' || marker < 0;
        settings.markerBeforeTime = marker >= 0 && marker < hour;

        // The separator is the text between the hour and the minutes, when that is one character;
        // longer text, or none, leaves the fallback.
        if (hour + 2 < tokens.size() && tokens.at(hour + 1).kind == PatternToken::Literal
            && tokens.at(hour + 2).kind == PatternToken::Minute
            && tokens.at(hour + 1).text.size() == 1)
            settings.timeSeparator = tokens.at(hour + 1).text.front();
    }
    settings.longTimeFormat = buildLongTimeFormat(
        settings.leadingZeroHours, settings.twentyFourHour, settings.markerBeforeTime);
    return settings;
}

bool TimeFormatSettings::operator==(const TimeFormatSettings &other) const
{
    return timeSeparator == other.timeSeparator && amDesignator == other.amDesignator
        && pmDesignator == other.pmDesignator && leadingZeroHours == other.leadingZeroHours
        && twentyFourHour == other.twentyFourHour && markerBeforeTime == other.markerBeforeTime
        && longTimeFormat == other.longTimeFormat;
}

QString buildLongTimeFormat(bool leadingZeroHours, bool twentyFourHour, bool markerBeforeTime)
{
    const QString hourFormat = leadingZeroHours ? QStringLiteral("hh") : QStringLiteral("h");
    QString prefix;
    QString suffix;
    if (!twentyFourHour) {
        if (markerBeforeTime)
            prefix = QStringLiteral("AMPM ");
        else
            suffix = QStringLiteral(" AMPM");
    }
    return prefix + hourFormat + QStringLiteral(":mm:ss") + suffix;
}

} // namespace titleclock
