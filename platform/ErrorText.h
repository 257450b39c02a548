// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace platform {

// The text of the error box for an exception's message: a full stop is appended when the last
// character's code is above that of the full stop, so "Disk full" becomes "Disk full." while
// "Stop!", "Done." or a message ending in a space stay as they are.
QString errorBoxText(const QString &message);

} // namespace platform
