// SPDX-License-Identifier: MIT
#pragma once

#include <QSize>

// The window managers' ways that the form works around, each named once here: the window manager
// it is for, why, and a pure decision from what the form has seen. platform::FixedGeometry makes
// the decisions; platform::Form only keeps the timers and sends the requests.
namespace platform::wmquirks {

// Asked again, waiting longer each time: every window manager during its own move or resize
// grab refuses or misapplies a client's configure request, and KWin's own frame through XWayland
// resizes while no button of the X server's is held. How long the geometry must be quiet before
// the form looks: a first look after a change (a maximise may announce its new size before its
// new state, a restore may come in several steps), then, after the form's request, a wait
// doubled at each one up to a second.
int quietBeforeLookingMs(int requestsMade);
// The first of those waits, and how often the form looks whether a wait is over.
inline constexpr int firstLookMs = 150;
inline constexpr int lookEveryMs = 50;
// Whether the form may ask again; past this it leaves the window as the window manager keeps it.
bool mayAskAgain(int requestsMade);

// Maximised by size, for weston: its window manager for X11 windows sets no _NET_WM_STATE when
// it maximises (nor a work area beside its panel, nor its frame's extents). A window as large as
// the whole work area, but for a frame and a panel, is maximised too, where the window manager has
// never said that the window is maximised; one that has said so is taken at its word. By size,
// not place, since the new place may be told later than the new size.
bool maximizedBySize(QSize clientSize, QSize workArea, bool maximizedStateEverSeen);

// The restore place, for weston: its frame has a shadow it does not announce, so a frame asked to
// a place lands beside it. At its size, the place is asked for a few times, and then where the
// window manager keeps the frame is the window's place.
bool keepsPlaceAsItIs(bool sizeAskedToo, int requestsMade);

// The late maximise, for mutter 48: a window that asks to start maximised is often mapped at its
// own size. Once the window is framed (and so managed) the window manager is asked again, as for
// a maximise by the user, unless its state says maximised and the window has grown already (the
// state alone may still be the one the toolkit wrote before mapping). A window manager that frames
// nothing is not waited for beyond a number of looks.
enum class MaximizedStart { LookAgain, AskToMaximize, Done };
MaximizedStart maximizedStart(int looks, bool framed, bool maximizedState, bool grown);
// How often a maximised start looks whether the window has been framed.
inline constexpr int maximizedStartLookMs = 50;

// The restart after a reparenting, for a window manager that takes over from the one before
// (ReparentNotify after the first) or that goes, when the server hands the window back to the
// root window: the place that follows is none of the user's doing, so the window's size and place
// are asked for again as after a resize.
bool reframedAnew(int reparentsBefore);

} // namespace platform::wmquirks
