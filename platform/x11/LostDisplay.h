// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace platform::lostdisplay {

// Remembers how to reach the server of the display the program runs on (-display, else DISPLAY;
// local displays only). From then on a memory fault while that server is gone ends the program
// with one line and status 1: the toolkit reads answers that never came when the server dies
// while it starts. A fault with the server still there is left to crash as any other.
void watch(int argc, char **argv, const QString &title);

// When the display's server has gone away: one line on standard error and exit status 1, at once.
// For the toolkit's complaints, which are then only the echoes of the lost connection; those
// about the connection itself are checked more patiently while the program starts.
void endIfGone(bool aboutTheConnection);

// The toolkit's connection to the display is up.
void startedUp();

} // namespace platform::lostdisplay
