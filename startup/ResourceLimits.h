// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace startup {

// Whether the limits the program was started under leave the toolkit room to start, where what
// goes wrong below them is no failure the program could report: with too few free file
// descriptors the toolkit waits for ever for an answer about shared memory over an X connection
// it could not fully set up; with too little address space fontconfig and the dynamic loader
// crash on an allocation that failed. A soft limit that is too low is raised where the hard limit
// allows. Returns empty when there is room, else one line saying which limit is too low. What
// other limits make fail ends the program the one way (platform/FatalError), a thread that cannot
// be started included (startup/ToolkitMessages).
QString resourceShortage();

} // namespace startup
