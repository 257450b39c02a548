// SPDX-License-Identifier: MIT
#pragma once

#include "platform/ShowRequest.h"

namespace platform {

// Takes -iconic and -maximized out of the arguments, so that nothing after this sees them, and
// says which was asked for; the last one given wins.
ShowRequest takeShowRequest(int &argc, char **argv);

} // namespace platform
