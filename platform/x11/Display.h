// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

namespace platform::x11 {

// Whether the X display answers (empty: the one DISPLAY names). Asked before the toolkit starts,
// on the program's one connection of its own to that display, which the later checks share.
bool displayAnswers(const QByteArray &display);

} // namespace platform::x11
