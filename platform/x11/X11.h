// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class QWindow;

namespace platform::x11 {

// Sets the name that task bars show for the window (_NET_WM_ICON_NAME and WM_ICON_NAME), which the
// toolkit leaves unset. Does nothing off X11.
void setIconName(QWindow *window, const QString &name);

// Names the window's desktop entry (the application's desktop file name) in the properties that
// docks match windows by: _KDE_NET_WM_DESKTOP_FILE and _GTK_APPLICATION_ID, which this toolkit
// release leaves unset. Does nothing off X11 or without a name.
void setDesktopFileName(QWindow *window, const QString &name);

// Asks the window manager for this client size and nothing else: the request carries no position,
// so the window manager keeps the frame where it is. False off X11.
bool requestClientSize(QWindow *window, const QSize &size);

// Asks the window manager to put the frame's outer top-left corner here (the window has north-west
// gravity); the request carries no size. False off X11.
bool requestFramePosition(QWindow *window, const QPoint &outerTopLeft);

// Whether a pointer button is held down: while it is, a window manager's move or resize by the
// pointer may still be going on.
bool pointerButtonDown();

// Runs the work while the X server serves this program alone, so that no other client sees the
// window properties it sets half done. Only runs the work off X11.
void withServerGrabbed(const std::function<void()> &work);

// Empties the window's title (_NET_WM_NAME and WM_NAME), where the toolkit writes the application's
// name when the title is empty. Does nothing off X11.
void clearTitle(QWindow *window);

// How far the visible bottom of the current pointer shape lies below its hot spot, read through
// XFixes; empty when the image cannot be had or holds no visible pixel.
std::optional<int> pointerShapeBottom();

// The pointer size the desktop sets: XCURSOR_SIZE, else the Xcursor.size resource, else what the
// cursor library takes then, 16 points at the display's density.
int cursorSize();

// Before the application object exists: makes sure the toolkit paints its windows on a visual it
// can paint on, TrueColor of 15 bits or more. Where the screen's default visual is not one, asks
// the toolkit (through -visual in the arguments) for the best such visual the screen offers.
// Returns one line saying why not when it offers none; empty otherwise, and off X11.
QString choosePaintableVisual(int &argc, char **&argv);

} // namespace platform::x11
