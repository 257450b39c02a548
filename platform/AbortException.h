// SPDX-License-Identifier: MIT
#pragma once

#include <exception>

namespace platform {

// The silent exception: it unwinds a handler like any other but shows no error box.
class AbortException : public std::exception
{
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

} // namespace platform
