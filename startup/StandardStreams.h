// SPDX-License-Identifier: MIT
#pragma once

namespace startup {

// Opens standard input, output and error on /dev/null where the program was started with them
// closed, so that the first descriptors the program opens (its signal socket, its X connection)
// never take their numbers and receive what is printed. Called first thing in main.
void openClosedStandardStreams();

} // namespace startup
