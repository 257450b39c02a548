// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace startup {

struct CommandLine;

// Sets the environment the toolkit reads before the application object exists, through the one
// writer (startup/Environment): the design's own scaling is the only one, the toolkit's own event
// loop, and a session bus that never answers set aside; and SIGPIPE ignored (a lost X connection
// would raise it), the toolkit's messages handled.
void prepareEnvironment();

// Everything before the application object, in this order: the limits the program runs under
// checked; the environment; the window system chosen and checked; on X11, the display watched for
// its loss, a visual the toolkit can paint on chosen (which may add arguments for the toolkit), a
// session manager that goes away survived, a missing session bus set aside, and no runtime folder
// made where none is set. Returns empty when the toolkit can start, else one line saying why not.
QString prepareToolkit(const CommandLine &commandLine, int &argc, char **&argv);

// Reports a failure to build the window: one line on standard error, and the error box as well
// when an application object is up. Returns the exit status for it.
int reportStartupFailure(const QString &title, const QString &message);

} // namespace startup
