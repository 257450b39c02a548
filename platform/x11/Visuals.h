// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace platform::x11 {

// Before the application object exists: makes sure the toolkit paints its windows on the X
// display (empty: the one DISPLAY names) on a visual it can paint on, TrueColor of 15 bits or more.
// Where the screen's default visual is not one, asks the toolkit (through -visual in the
// arguments) for the best such visual the screen offers. Returns one line saying why not when it
// offers none; empty otherwise.
QString choosePaintableVisual(const QByteArray &display, int &argc, char **&argv);

} // namespace platform::x11
