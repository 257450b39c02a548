// SPDX-License-Identifier: MIT
#pragma once

#include "TimeFormatSettings.h"

#include <QLocale>

#include <optional>

namespace titleclock {

// The process-wide format settings record, read by every refresh of the title: built from the
// time locale when the regional settings are first read, and rebuilt whenever that changes.
const TimeFormatSettings &formatSettings();
void rebuildFormatSettings(const std::optional<QLocale> &locale);

} // namespace titleclock
