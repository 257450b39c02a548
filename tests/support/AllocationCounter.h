// SPDX-License-Identifier: MIT
#pragma once

// Counts allocations (malloc, calloc and realloc) by standing in for the C library's allocator
// entry points. Link AllocationCounter.cpp into a program to have it; it does not mix with the
// address sanitizer, which stands in for them too.
namespace testsupport::allocations {

// The calling thread's allocations between start() and stop(): what a test measures, whatever
// the toolkit's own threads (the X event reader, the accessibility bridge) allocate meanwhile.
void start();
// The allocations since start().
long stop();
// The allocations since start(), counting on.
long soFar();

// The whole process's allocations, all threads, from startInProcess() on: what a program the
// counter is preloaded into allocates.
void startInProcess();
// The process's allocations since startInProcess(), counting on. Safe in a signal handler.
long soFarInProcess();

} // namespace testsupport::allocations
