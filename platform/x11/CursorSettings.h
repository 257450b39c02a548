// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>

#include <utility>

namespace platform::x11 {

// The cursor library reads its settings (Xcursor.theme, Xcursor.size, ...) from the display's
// resource database, which Xlib parses whole for the first one, in time that grows faster than
// the database: a database of megabytes holds the first paint for many seconds, SIGTERM
// included. Where the database is far larger than any desktop's settings, the library's settings
// are handed to it in its environment variables instead (those already set are kept), taken from
// the database's plain Xcursor lines in one reading. Any other database is left to the library.
// Before the toolkit starts, on the start-up connection (empty: the display DISPLAY names).
// Returns the variables to set, which start-up's one writer of the environment sets.
QList<std::pair<QByteArray, QByteArray>>
keepCursorSettingsFromHugeResources(const QByteArray &display);

} // namespace platform::x11
