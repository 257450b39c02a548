// SPDX-License-Identifier: MIT
#pragma once

#include "TimeFormatSettings.h"

#include <QLocale>

#include <optional>

namespace titleclock {

// The process-wide format settings record: built when the program's regional settings are read,
// rebuilt by them whenever they change, and read by every refresh of the title.
const TimeFormatSettings &formatSettings();
void rebuildFormatSettings(const std::optional<QLocale> &locale);

} // namespace titleclock
