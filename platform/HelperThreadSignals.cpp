// SPDX-License-Identifier: MIT
#include "HelperThreadSignals.h"

#include <csignal>
#include <initializer_list>
#include <pthread.h>

namespace platform {

void leaveSignalsToTheWindowsThread()
{
    sigset_t blocked;
    ::sigfillset(&blocked);
    // A hardware fault raised while its signal is blocked ends the process without running a
    // handler, so these stay deliverable here.
    for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT, SIGSYS})
        ::sigdelset(&blocked, fault);
    ::pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
}

} // namespace platform
