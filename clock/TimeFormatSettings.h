// SPDX-License-Identifier: MIT
#pragma once

#include <QLocale>
#include <QString>

#include <optional>

namespace titleclock {

// The time items of the regional format settings and the long time format built from them.
struct TimeFormatSettings
{
    QChar timeSeparator = u':';
    QString amDesignator = QStringLiteral("am");
    QString pmDesignator = QStringLiteral("pm");
    bool leadingZeroHours = false;
    bool twentyFourHour = false;
    bool markerBeforeTime = false;
    QString longTimeFormat = QStringLiteral("h:mm:ss AMPM");

    // Every item at the value it takes when the regional settings cannot be read.
    static TimeFormatSettings fallback() { return {}; }

    // The items of a locale, or the fallback when the locale cannot be read.
    static TimeFormatSettings from(const std::optional<QLocale> &locale);

    // The items as a time pattern in the toolkit's notation shows them ("h:mm AP", "H.mm"), with
    // the designators exactly as given. An item the pattern does not show keeps its fallback.
    static TimeFormatSettings fromPattern(const QString &timePattern, const QString &am,
                                          const QString &pm);

    bool operator==(const TimeFormatSettings &other) const;
};

// prefix + hour format + ":mm:ss" + suffix, where the prefix "AMPM " or the suffix " AMPM" comes
// with the 12-hour clock only, placed by the marker position.
QString buildLongTimeFormat(bool leadingZeroHours, bool twentyFourHour, bool markerBeforeTime);

} // namespace titleclock
