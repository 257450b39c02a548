// SPDX-License-Identifier: MIT
#include "FormatSettings.h"

namespace titleclock {

namespace {

// Keeps one record, first filled from the fallback. Rebuilding assigns into it, so references from
// formatSettings() stay valid and show new values.
TimeFormatSettings &record()
{
    static TimeFormatSettings settings = TimeFormatSettings::fallback();
    return settings;
}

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
