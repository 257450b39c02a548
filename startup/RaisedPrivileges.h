// SPDX-License-Identifier: MIT
#pragma once

namespace startup {

// Whether the program was started with privileges its user does not have (setuid, setgid, file
// capabilities), as the kernel tells the loader. It then does not run: the toolkit loads plugins
// from folders the environment names, and reads files the user chooses.
bool startedWithRaisedPrivileges();

} // namespace startup
