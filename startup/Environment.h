// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>

#include <utility>

namespace startup {

// Variables the program sets in its own environment, in their order: a name and its value, a null
// value for a variable to be removed.
using EnvironmentSettings = QList<std::pair<QByteArray, QByteArray>>;

// What the toolkit is always told: the design's own scaling is the only one, and the toolkit's own
// event loop rather than glib's, unless the user chose one.
EnvironmentSettings toolkitSettings();

// The one writer of the program's environment: every setting the program makes for itself goes
// through here, while it starts, before the toolkit and the threads that read the environment
// start.
void setEnvironment(const EnvironmentSettings &settings);

} // namespace startup
