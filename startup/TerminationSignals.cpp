// SPDX-License-Identifier: MIT
#include "TerminationSignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <initializer_list>
#include <sys/socket.h>
#include <unistd.h>

namespace startup::terminationsignals {

namespace {

int requestPair[2] = {-1, -1};
std::atomic<int> received = 0;
std::atomic<bool> listening = false;
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "used in a signal handler");

void onTerminationSignal(int)
{
    // Only async-signal-safe calls here. A loop that is blocked never reads the request, so the
    // second signal does not wait for it.
    if (received.fetch_add(1) > 0 || !listening || requestPair[1] < 0)
        ::_exit(0);
    // The interrupted code may be about to read errno, which the write could change.
    const int interruptedErrno = errno;
    const char byte = 1;
    if (::write(requestPair[1], &byte, 1) != 1)
        ::_exit(0);
    errno = interruptedErrno;
}

} // namespace

void install()
{
    if (requestPair[0] < 0
        && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, requestPair) != 0)
        requestPair[0] = requestPair[1] = -1;
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigset_t taken;
    sigemptyset(&taken);
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        // One the launcher left ignored (nohup, trap '' INT) stays ignored, as in every program.
        struct sigaction inherited = {};
        if (::sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
        sigaddset(&taken, signal);
    }
    // A launcher may hand them over blocked; one that came meanwhile is handled now.
    ::sigprocmask(SIG_UNBLOCK, &taken, nullptr);
}

int requestDescriptor()
{
    return requestPair[0];
}

void setListening(bool on)
{
    listening = on;
}

void takeRequests()
{
    char buffer[16];
    while (::read(requestPair[0], buffer, sizeof buffer) > 0) {
    }
}

} // namespace startup::terminationsignals
