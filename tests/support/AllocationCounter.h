// SPDX-License-Identifier: MIT
#pragma once

// Counts the allocations of the whole process (malloc, calloc and realloc) between start() and
// stop(), by standing in for the C library's allocator entry points. Link AllocationCounter.cpp
// into a program to have it; it does not mix with the address sanitizer, which stands in for them
// too.
namespace testsupport::allocations {

void start();
// The allocations since start().
long stop();
// The allocations since start(), counting on. Safe in a signal handler.
long soFar();

} // namespace testsupport::allocations
