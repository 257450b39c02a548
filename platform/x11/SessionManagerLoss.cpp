// SPDX-License-Identifier: MIT
#include "SessionManagerLoss.h"

#include <X11/ICE/ICElib.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::x11 {

namespace {

// The toolkit goes on watching the connection's descriptor and reading from it whenever it turns
// readable, which a closed connection always is. Its number is given a pipe that never speaks
// instead, so that the watch sleeps and nothing is read again.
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
