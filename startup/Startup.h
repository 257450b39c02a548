// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace startup {

// Sets the environment the toolkit reads before the application object exists: the design's own
// scaling is the only one. Also ignores SIGPIPE, which a lost X connection would raise, and turns
// the toolkit's fatal errors into one line and exit status 1 instead of an abort.
void prepareEnvironment();

// Chooses the toolkit's window system where none was asked for (-platform, QT_QPA_PLATFORM): X
// wherever an X display can be reached, in a Wayland session too, since Wayland lets no client
// place its windows; else Wayland where WAYLAND_DISPLAY names one that answers. Then returns empty
// when that window system can be reached, else one line saying why not. Checked before the
// application object exists, because the toolkit aborts with a core dump when it finds no display.
QString displayProblem(int argc, char **argv);

// Reports a failure to build the window: one line on standard error, and the error box as well
// when an application object is up. Returns the exit status for it.
int reportStartupFailure(const QString &title, const QString &message);

} // namespace startup
