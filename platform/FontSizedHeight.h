// SPDX-License-Identifier: MIT
#pragma once

namespace platform {

// A control whose height follows its font rather than the design: when the window is scaled to
// the display, such a child keeps the height its font gives it.
class FontSizedHeight
{
public:
    virtual ~FontSizedHeight() = default;
    virtual int heightForFont() const = 0;
};

} // namespace platform
