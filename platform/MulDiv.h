// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace platform {

// a * b / c rounded to the nearest integer, halves away from zero, with a 64-bit intermediate so
// that the product cannot overflow. A zero divisor gives -1, a size no caller can mistake for a
// scaled one.
constexpr int mulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const std::int64_t product = std::int64_t(a) * b;
    std::int64_t quotient = product / c;
    const std::int64_t remainder = product % c;
    const std::int64_t absRemainder = remainder < 0 ? -remainder : remainder;
    const std::int64_t absDivisor = c < 0 ? -std::int64_t(c) : std::int64_t(c);
    if (2 * absRemainder >= absDivisor)
        quotient += ((product < 0) != (c < 0)) ? -1 : 1;
    return int(quotient);
}

} // namespace platform
