// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace startup {

// Whether the limits the program was started under leave the toolkit room to start: free file
// descriptors, address space, and threads. Below them the toolkit hangs, waiting for a thread or
// an answer that never comes, or ends with several lines that name the wrong cause. A soft limit
// that is too low is raised where the hard limit allows. Returns empty when there is room, else
// one line saying which limit is too low.
QString resourceShortage();

} // namespace startup
