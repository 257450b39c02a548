// SPDX-License-Identifier: MIT
#pragma once

#include "TimeFormatSettings.h"

#include <QLocale>

#include <optional>

namespace titleclock {

// The process-wide format settings record: read at start-up, rebuilt whenever the regional
// settings change, and read by every refresh of the title.
const TimeFormatSettings &formatSettings();
void rebuildFormatSettings(const std::optional<QLocale> &locale);

} // namespace titleclock
