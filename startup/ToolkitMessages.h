// SPDX-License-Identifier: MIT
#pragma once

namespace startup {

// Puts the program's handler in front of the toolkit's messages. What the toolkit says while it
// brings up its window system is held back until the event loop has taken its first turn, so that
// a failure there ends with one line instead of the toolkit's several; a fatal error is one line
// on standard error and exit status 1 instead of an abort and a core dump; a message like one
// before is counted, and the counts printed as the program ends. The handler never
// waits, except on the way out of a process that is ending anyway.
void handleToolkitMessages();

// The application object is up: what was held is printed once the event loop has taken its first
// turn, and the counts of repeated messages as the program ends. Called by main.
void releaseHeldMessagesOnceRunning();

} // namespace startup
