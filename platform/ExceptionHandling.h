// SPDX-License-Identifier: MIT
#pragma once

#include <exception>
#include <type_traits>

namespace platform {

// Call from a catch block where an event was dispatched: shows the exception being handled in the
// error box (error icon, one OK button, the application title as caption) and returns when the user
// has dismissed it. The silent abort exception shows nothing; memory that could not be had ends the
// program with one line and status 1 (platform/FatalError).
void showCurrentException();

// The same for an exception caught earlier, shown once the event loop next runs, so that the
// handler that raised it has returned and its timer can go on ticking while the box is open.
void showExceptionLater(std::exception_ptr exception);

// Runs an event handler of the program's own where its event was dispatched: an exception that
// escapes it is shown in the error box and the event counts as handled, so that none unwinds
// through the toolkit's event dispatch. Returns what the handler returned, true for a handler that
// returns nothing.
template<typename Handler> bool guardHandler(Handler &&handler)
{
    try {
        if constexpr (std::is_void_v<std::invoke_result_t<Handler>>) {
            handler();
            return true;
        } else {
            return handler();
        }
    } catch (...) {
        showCurrentException();
        return true;
    }
}

} // namespace platform
