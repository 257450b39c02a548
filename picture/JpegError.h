// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>

namespace picture {

// A JPEG stream that libjpeg cannot decode. Raised in place of libjpeg's own error exit, which
// would end the process.
class JpegError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace picture
