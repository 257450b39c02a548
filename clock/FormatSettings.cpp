// SPDX-License-Identifier: MIT
#include "FormatSettings.h"

#include "regional/RegionalSettings.h"

namespace titleclock {

namespace {

TimeFormatSettings &record()
{
    static TimeFormatSettings settings = TimeFormatSettings::fallback();
    return settings;
}

// Rebuilt by the regional settings themselves, from the start and on every change.
[[maybe_unused]] const bool following = [] {
    platform::RegionalSettings::addTimeLocaleFollower(rebuildFormatSettings);
    return true;
}();

} // namespace

const TimeFormatSettings &formatSettings()
{
    return record();
}

void rebuildFormatSettings(const std::optional<QLocale> &locale)
{
    record() = TimeFormatSettings::from(locale);
}

} // namespace titleclock
