// SPDX-License-Identifier: MIT
#pragma once

namespace platform {

// How a launcher asked the program to show its window. On X11 the request comes as the toolkit
// start options that xterm also takes.
enum class ShowRequest { Normal, Maximized, MinimizedWithoutActivation };

} // namespace platform
