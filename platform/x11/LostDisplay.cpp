// SPDX-License-Identifier: MIT
#include "LostDisplay.h"

#include "Connection.h"

#include <X11/Xlib.h>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace platform::lostdisplay {

namespace {

// Everything the fault handler needs is made beforehand: it may only make async-signal-safe
// calls.
bool watching = false;
bool startingUp_ = true;
char line[512];
size_t lineLength = 0;
struct sigaction previous[2] = {};
constexpr int faults[2] = {SIGSEGV, SIGBUS};

// A connection of its own to the server, idle once the checks before the toolkit have their
// answers: only the hang-up is watched, so what the server writes to every client is no loss.
xcb_connection_t *watchConnection = nullptr;
int watchFd = -1;

// Whether the server has gone, waiting up to the time for it.
bool serverGone(int waitMs = 0)
{
    if (!watching)
        return false;
    if (watchFd < 0)
        return true;
    // Only the server's hang-up: an event it sends every client (a keymap's MappingNotify, which
    // XWayland sends while starting) is no loss.
    pollfd entry = {watchFd, POLLRDHUP, 0};
    return ::poll(&entry, 1, waitMs) > 0 && (entry.revents & (POLLRDHUP | POLLHUP | POLLERR));
}

[[noreturn]] void endNow()
{
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line, lineLength);
    ::_exit(EXIT_FAILURE);
}

void onFault(int signal, siginfo_t *info, void *)
{
    // A fault of the program's own code has a positive code; one sent by kill() or raise(),
    // from outside or not, does not, and is never the display's.
    const bool sent = !info || info->si_code <= 0;
    // poll() is safe here; the wait only delays a crash that is not the display's.
    if (!sent && serverGone(200))
        endNow();
    // Not the lost display: the signal takes its course with the handler that was there. A
    // fault comes again when the faulting instruction runs again; a sent one is sent again,
    // and arrives once this handler has returned.
    for (int i = 0; i < 2; ++i)
        if (faults[i] == signal)
            ::sigaction(signal, &previous[i], nullptr);
    if (sent)
        ::raise(signal);
}

// Xlib's own report of a broken connection is three lines; the toolkit puts its handler in place
// of this one once its connection is up, and reports through the message handler.
int onBrokenConnection(Display *)
{
    std::fflush(stderr);
    endNow();
}

} // namespace

void watch(const QByteArray &display, const QString &lostLine)
{
    const QByteArray text = (lostLine + u'\n').toLocal8Bit().left(sizeof line);
    std::memcpy(line, text.constData(), size_t(text.size()));
    lineLength = size_t(text.size());
    XSetIOErrorHandler(onBrokenConnection);

    // The display answered a moment ago, so a connection that fails now means the server has just
    // gone.
    watchConnection = x11::startupConnection(display);
    if (!xcb_connection_has_error(watchConnection))
        watchFd = xcb_get_file_descriptor(watchConnection);

    struct sigaction action = {};
    action.sa_sigaction = onFault;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 2; ++i)
        ::sigaction(faults[i], &action, &previous[i]);
    watching = true;
}

void startedUp()
{
    startingUp_ = false;
}

void endIfGone(bool aboutToEnd)
{
    // Once started, the toolkit's own connection tells.
    if (xcb_connection_t *toolkit = startingUp_ ? nullptr : x11::connection();
        toolkit && xcb_connection_has_error(toolkit)) {
        std::fflush(stderr);
        endNow();
    }
    // The server's end of the toolkit's connection may close a moment before that of this one. Only
    // a complaint after which the process ends anyway waits for it: a warning costs no wait.
    if (serverGone(aboutToEnd ? 200 : 0)) {
        std::fflush(stderr);
        endNow();
    }
}

} // namespace platform::lostdisplay
