// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class QObject;
class QWindow;

namespace platform::x11 {

// Sets the name that task bars show for the window (_NET_WM_ICON_NAME and WM_ICON_NAME), which the
// toolkit leaves unset. Does nothing off X11.
void setIconName(QWindow *window, const QString &name);

// Names the window in WM_CLASS: the instance, and the class of the application it belongs to
// (ICCCM 4.1.2.5), both in Latin-1. Does nothing off X11; the window must have its native window
// already.
void setWindowClass(QWindow *window, const QString &instance, const QString &windowClass);

// Takes away the names of a desktop entry that the toolkit may give the window
// (_KDE_NET_WM_DESKTOP_FILE, _GTK_APPLICATION_ID), so that it names none. Does nothing off X11;
// the window must have its native window already.
void removeDesktopEntryName(QWindow *window);

// Asks the window manager for this client size and nothing else: the request carries no position,
// so the window manager keeps the frame where it is. False off X11.
bool requestClientSize(QWindow *window, const QSize &size);

// Asks the window manager to put the frame's outer top-left corner here (the window has north-west
// gravity); the request carries no size. False off X11.
bool requestFramePosition(QWindow *window, const QPoint &outerTopLeft);

// Calls reparented each time the window is given a new parent (ReparentNotify): by the window
// manager that frames it, by one that takes over from the one before, or by the server, which
// hands the window back to the root window when its window manager has gone. The watch ends with
// context. Does nothing off X11; the window must have its native window already.
void watchReparenting(QWindow *window, QObject *context, std::function<void()> reparented);

// Whether the window manager has framed the window: its parent is no longer the root window.
// False off X11 and before the native window exists.
bool isFramed(QWindow *window);

// Whether the window manager has the window maximised both ways, as its _NET_WM_STATE says.
bool isMaximized(QWindow *window);

// Asks the window manager to maximise the mapped window both ways, with the EWMH client message
// for a change of _NET_WM_STATE. False off X11.
bool requestMaximize(QWindow *window);

// Where the window's own top-left corner is on the root window, as the server has it now: a
// window manager that moves its frame without telling the client (no synthetic ConfigureNotify)
// leaves the toolkit's stored place behind. Empty off X11 and before the native window exists.
std::optional<QPoint> rootPosition(QWindow *window);

// Whether a pointer button is held down, on whichever screen the pointer is: while it is, a
// window manager's move or resize by the pointer may still be going on.
bool pointerButtonDown();

} // namespace platform::x11
