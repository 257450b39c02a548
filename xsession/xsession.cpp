// SPDX-License-Identifier: MIT
// Starts a private X server with a window manager, the one the tests use, for scripts: prints the
// display's name once the window manager handles new windows, and ends both on SIGTERM, SIGINT or
// SIGHUP, or when the process that started it ends.
//   xsession [--dpi N] [--screen WIDTHxHEIGHT] [--window-manager NAME]
#include "XSession.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t ended = 0;

void end(int)
{
    ended = 1;
}

} // namespace

int main(int argc, char **argv)
{
    const pid_t parent = ::getppid();
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // A handler only notes the signal, so the session ends in order; the processes it starts get
    // the signals' usual actions back when they start.
    sigset_t endings;
    sigemptyset(&endings);
    struct sigaction action = {};
    action.sa_handler = end;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaddset(&endings, signal);
        ::sigaction(signal, &action, nullptr);
    }
    if (::getppid() != parent)
        return 1;

    testsupport::XSession::Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const QString value = QString::fromLocal8Bit(argv[i + 1]);
        if (std::strcmp(argv[i], "--dpi") == 0) {
            options.dpi = value.toInt();
        } else if (std::strcmp(argv[i], "--screen") == 0) {
            options.screen
                = QSize(value.section(u'x', 0, 0).toInt(), value.section(u'x', 1).toInt());
        } else if (std::strcmp(argv[i], "--window-manager") == 0) {
            options.windowManager = value;
        } else {
            std::fprintf(stderr, "xsession: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (argc % 2 == 0 || options.dpi <= 0 || options.screen.isEmpty()) {
        std::fprintf(stderr,
                     "usage: xsession [--dpi N] [--screen WIDTHxHEIGHT] [--window-manager NAME]\n");
        return 2;
    }

    testsupport::XSession session(options);
    std::printf("%s\n", qPrintable(session.display()));
    std::fflush(stdout);
    sigset_t waiting;
    ::sigprocmask(SIG_BLOCK, &endings, &waiting);
    while (!ended)
        ::sigsuspend(&waiting);
    return 0;
}
