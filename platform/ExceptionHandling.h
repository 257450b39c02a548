// SPDX-License-Identifier: MIT
#pragma once

#include <exception>

namespace platform {

// Call from a catch block where an event was dispatched: shows the exception being handled in the
// error box (error icon, one OK button, the application title as caption) and returns when the user
// has dismissed it. The silent abort exception shows nothing.
void showCurrentException();

// The same for an exception caught earlier, shown once the event loop next runs, so that the
// handler that raised it has returned and its timer can go on ticking while the box is open.
void showExceptionLater(std::exception_ptr exception);

} // namespace platform
