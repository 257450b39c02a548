// SPDX-License-Identifier: MIT
#pragma once

namespace platform::fatal {

// From now on whatever the program cannot go on from ends it the one way, on any thread: memory
// that cannot be had (operator new's handler), an exception that nothing catches (the terminate
// handler). The line names the program by the title of the path it was started by. Called first
// thing in main, before any thread starts.
void install(const char *programPath);

// One line on standard error, "<title>: <cause>", and exit status 1 at once: no destructor, no
// exit handler, no abort, no core dump. From any thread; where two threads fail at once, the first
// one's line is the one written. Async-signal-safe once installed.
[[noreturn]] void end(const char *cause);

// The same, for memory that cannot be had: the cause in the user's language, made beforehand.
[[noreturn]] void endOutOfMemory();

} // namespace platform::fatal
