// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

namespace startup {

// Answers --help and --version on standard output, as Linux programs do: no display is needed and
// nothing else on the command line is looked at. Returns the exit status when one of them was
// given (the first one counts), and nothing when neither was, so that the program starts as usual.
std::optional<int> answerInformationOption(int argc, char **argv);

} // namespace startup
