// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

namespace platform {

// Without a session bus, the toolkit's bridge to screen readers connects to the accessibility bus
// a desktop publishes on the X root window, but never registers there with the readers' registry:
// it is told that readers want it only through a session bus, by the org.a11y.Bus service there
// (the toolkit reads the published address, or AT_SPI_BUS_ADDRESS, while it makes the bridge, and
// announces the connection before the bridge listens for it). So where there is no session bus
// and the desktop publishes an accessibility bus, the program runs a session bus for itself
// alone, a private dbus-daemon that starts no services and ends with the program, and answers
// on it as org.a11y.Bus: readers on, and the published bus's address.

// Starts the bus, waiting for it at most the time given, and returns its address, for
// DBUS_SESSION_BUS_ADDRESS; empty where it does not start in time. Before the application object.
QByteArray startReaderSessionBus(const QByteArray &accessibilityBus, int timeoutMs = 500);

// Answers as org.a11y.Bus on that bus; called once the application object is made, before the
// toolkit's bridge is, and does nothing where the bus was not started.
void offerAccessibilityBus();

} // namespace platform
