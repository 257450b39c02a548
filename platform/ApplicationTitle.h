// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace platform {

// The application title: the program file's name without its directory and without everything
// from its first dot on, with every character after the first in lower case.
QString applicationTitle(const QString &programPath);

// The title of this program, from the file it runs from. Kept apart from the toolkit's display
// name, which the toolkit would append to every window title.
QString applicationTitle();

} // namespace platform
