// SPDX-License-Identifier: MIT
#include "Display.h"

#include "Connection.h"

namespace platform::x11 {

bool displayAnswers(const QByteArray &display)
{
    return !xcb_connection_has_error(startupConnection(display));
}

} // namespace platform::x11
