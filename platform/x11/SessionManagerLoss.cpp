// SPDX-License-Identifier: MIT
#include "SessionManagerLoss.h"

#include <X11/ICE/ICElib.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::x11 {

namespace {

// A named quirk of the toolkit's session client: after an I/O error libICE leaves closing the
// connection to its caller (IceProcessMessages returns IceProcessMessagesIOError, and the caller
// is to call IceCloseConnection), but the toolkit keeps the connection and its read watch on the
// descriptor, and reads again whenever that turns readable, which a closed socket always is: a
// busy loop. The connection is the toolkit's, so closing it here would leave the toolkit holding
// a freed connection. Instead the descriptor's number is given a pipe that never speaks, so that
// the watch sleeps and nothing is read again; the connection itself stays, idle, until the end.
void letConnectionGo(IceConn connection)
{
    const int fd = IceConnectionNumber(connection);
    struct stat status = {};
    if (fd < 0 || (::fstat(fd, &status) == 0 && S_ISFIFO(status.st_mode)))
        return; // let go already
    int silent[2];
    if (::pipe2(silent, O_CLOEXEC) != 0)
        return;
    ::dup3(silent[0], fd, O_CLOEXEC);
    ::close(silent[0]);
    // The writing end stays open, unused, for the life of the program: the pipe never ends.
}

} // namespace

void surviveLostSessionManager()
{
    IceSetIOErrorHandler(letConnectionGo);
}

} // namespace platform::x11
