// SPDX-License-Identifier: MIT
#pragma once

#include "platform/ShowRequest.h"

namespace startup {

// Takes -iconic and -maximized out of the arguments, so that nothing after this sees them, and
// says which was asked for; the last one given wins.
platform::ShowRequest takeShowRequest(int &argc, char **argv);

} // namespace startup
