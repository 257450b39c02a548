// SPDX-License-Identifier: MIT
// Preloaded into a running program (LD_PRELOAD): counts every allocation of the process from the
// start, and on SIGUSR1 writes the count so far as one line, "allocations N", to standard error.
#include "tests/support/AllocationCounter.h"

#include <csignal>
#include <unistd.h>

namespace {

void report(int)
{
    // Only what is safe in a signal handler: the digits by hand, one write.
    char line[40] = "allocations ";
    char digits[20];
    int count = 0;
    unsigned long value = static_cast<unsigned long>(testsupport::allocations::soFarInProcess());
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value && count < 20);
    int length = 12;
    while (count)
        line[length++] = digits[--count];
    line[length++] = '\n';
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line, size_t(length));
}

[[gnu::constructor]] void begin()
{
    struct sigaction action = {};
    action.sa_handler = report;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGUSR1, &action, nullptr);
    testsupport::allocations::startInProcess();
}

} // namespace
