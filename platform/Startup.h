// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace platform {

// Sets the environment the toolkit reads before the application object exists: the design's own
// scaling is the only one, and a Wayland session is asked for its X11 server, since Wayland lets
// no client place its windows. Also ignores SIGPIPE, which a lost X connection would raise, and
// turns the toolkit's fatal errors into exit status 1 instead of an abort.
void prepareEnvironment();

// Empty when the window system can be reached, else one line saying why not. Checked before the
// application object exists, because the toolkit aborts with a core dump when it finds no display.
QString displayProblem(int argc, char **argv);

// Reports a failure to build the window: one line on standard error, and the error box as well
// when an application object is up. Returns the exit status for it.
int reportStartupFailure(const QString &title, const QString &message);

} // namespace platform
