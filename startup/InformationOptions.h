// SPDX-License-Identifier: MIT
#pragma once

#include "CommandLine.h"

namespace startup {

// Answers --help or --version on standard output, as Linux programs do, without a display; the
// program then ends with the status returned.
int answerInformation(CommandLine::Information information, const char *programPath);

} // namespace startup
