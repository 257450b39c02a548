// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

#include <optional>

namespace platform::x11 {

// Before the application object exists: makes sure the toolkit paints its windows on the X
// display (empty: the one DISPLAY names) on a visual it can paint on, TrueColor of 15 bits or more.
// Where the screen's default visual is not one, asks the toolkit (through -visual in the
// arguments) for the best such visual the screen offers. Returns the screen's depth when it offers
// none, for the caller's line saying why not; empty otherwise.
std::optional<int> choosePaintableVisual(const QByteArray &display, int &argc, char **&argv);

} // namespace platform::x11
