// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

namespace platform::x11 {

// Whether the X display answers (empty: the one DISPLAY names). Asked before the toolkit starts,
// on the program's one connection of its own to that display, which the later checks share.
bool displayAnswers(const QByteArray &display);

// The address of the accessibility bus that the desktop publishes on the display's root window
// (AT_SPI_BUS), where a screen reader's bus is found without a session bus; empty when none.
// Read on a connection of its own, closed again, so that the program's own stays silent.
QByteArray publishedAccessibilityBus(const QByteArray &display);

} // namespace platform::x11
