// SPDX-License-Identifier: MIT
#pragma once

namespace platform {

// How a launcher asked the program to show its window. On X11 the request comes as the toolkit
// start options that xterm also takes.
enum class ShowRequest { Normal, Maximized, MinimizedWithoutActivation };

// Takes -iconic and -maximized out of the arguments, so that nothing after this sees them, and
// says which was asked for; the last one given wins.
ShowRequest takeShowRequest(int &argc, char **argv);

} // namespace platform
