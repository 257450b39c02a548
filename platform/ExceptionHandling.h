// SPDX-License-Identifier: MIT
#pragma once

namespace platform {

// Call from a catch block where an event was dispatched: shows the exception being handled in the
// error box (error icon, one OK button, the application title as caption) and returns when the user
// has dismissed it. The silent abort exception shows nothing.
void showCurrentException();

} // namespace platform
