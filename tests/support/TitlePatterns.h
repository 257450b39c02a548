// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace testsupport {

// The title as the program writes it in a few time locales, fifteen spaces and then the time, as
// patterns for Program::titleMatches.
// en_US: the hour from 1 to 12, then AM or PM.
inline const QString twelveHourTitle
    = QStringLiteral("^ {15}(1[0-2]|[1-9]):[0-5]\\d:[0-5]\\d [AP]M$");
// fi_FI: the hour from 0 to 23 without a leading zero, and dots.
inline const QString finnishTitle
    = QStringLiteral("^ {15}(1\\d|2[0-3]|\\d)\\.[0-5]\\d\\.[0-5]\\d$");
// de_DE: the hour from 00 to 23, and colons.
inline const QString germanTitle = QStringLiteral("^ {15}([01]\\d|2[0-3]):[0-5]\\d:[0-5]\\d$");

} // namespace testsupport
