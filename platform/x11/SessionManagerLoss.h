// SPDX-License-Identifier: MIT
#pragma once

namespace platform::x11 {

// A session manager that goes away mid-session (crashed, restarted) leaves the program running.
// The session library's own answer to a lost connection is to exit; from this call on, the lost
// connection is only let go. Called before the application object connects to the session.
void surviveLostSessionManager();

} // namespace platform::x11
