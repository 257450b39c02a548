// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace platform::lostdisplay {

// Remembers how to reach the server of the X display the program runs on (empty: the one DISPLAY
// names). From then on a memory fault while that server is gone ends the program
// with the line given (made beforehand, as a fault handler can make nothing) and status 1: the
// toolkit reads answers that never came when the server dies while it starts. A fault with the
// server still there, and a fault signal sent by kill(), take their course as they would without
// the handler.
void watch(const QByteArray &display, const QString &line);

// When the display's server has gone away: one line on standard error and exit status 1, at once.
// For the toolkit's complaints, which are then only the echoes of the lost connection. A complaint
// after which the process ends anyway (aboutToEnd) waits a moment for the server's hang-up to
// arrive, so that the line names the lost display; any other returns at once.
void endIfGone(bool aboutToEnd);

// The toolkit's connection to the display is up.
void startedUp();

} // namespace platform::lostdisplay
