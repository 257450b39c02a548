// SPDX-License-Identifier: MIT
#pragma once

namespace platform {

// Called first thing on a helper thread that may be held in a call that waits for a file system:
// the termination signals, and every other one that is not a fault of the thread's own, go to the
// window's thread, which handles them. One taken by a thread held so would never be handled.
void leaveSignalsToTheWindowsThread();

} // namespace platform
