// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace startup {

// Under a limit of address space (`ulimit -v`), one heap for all the program's threads, set before
// any thread starts. glibc gives a thread that allocates while another does a heap of its own, and
// reserves 64 MB of address space for each: how much the program takes would then depend on how
// its threads happened to meet, and whether it stays under the limit (see below) would be chance.
// Without a limit, as is usual, the threads keep their own heaps, which lets them start up side by
// side without waiting for one another.
void keepOneHeapUnderALimit();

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
