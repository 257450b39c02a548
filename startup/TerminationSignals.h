// SPDX-License-Identifier: MIT
#pragma once

namespace startup::terminationsignals {

// From now on SIGTERM, SIGHUP and SIGINT end the program with status 0, but for one that the
// launcher left ignored, which stays so. While an event loop
// listens (see setListening), the first one asks it to close the windows the normal way, and a
// second one ends the program at once, whatever the main thread is doing; while none listens,
// the first one ends it at once. Called first thing in main.
void install();

// Readable when a signal asks the event loop to close the windows; -1 when it could not be made.
int requestDescriptor();

// Whether an event loop picks requests up from requestDescriptor().
void setListening(bool listening);

// Reads the pending requests, so that the descriptor is quiet again.
void takeRequests();

} // namespace startup::terminationsignals
