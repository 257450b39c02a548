// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessible>

class QWidget;

namespace platform {

// What assistive technologies (a screen reader over AT-SPI) are told about the program's own
// windows and controls, where the toolkit would call each of them only a client area.
//
// A designed window is a frame whose accessible name is what its title bar shows, without the
// spaces the title may start with; it announces a new name whenever its title changes, so that a
// reader always has the current one. The application is named by the application title. Installed
// once, before the first designed window is made; later calls do nothing.
void installAccessibleInterfaces();

// Installs a factory of accessible interfaces once, however often it is asked to.
void installAccessibleFactory(QAccessible::InterfaceFactory factory);

// Gives a control of no more specific kind this role for assistive technologies.
void setAccessibleRole(QWidget *control, QAccessible::Role role);

} // namespace platform
