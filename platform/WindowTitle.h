// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QWidget;

namespace platform {

// Sets a top-level window's title. On X11, once the window has its native window, the program
// writes both title properties itself, in one flush and, for a title in Latin-1, without
// allocating. The toolkit is not told: it would write both again, one through Xlib in a flush of
// its own, with eight allocations for each new title. The window keeps the title in a property
// instead, for windowTitle() below, and screen readers hear of the change as from the toolkit.
// Elsewhere, and before the native window exists, the toolkit takes and writes the title.
void setWindowTitle(QWidget &window, const QString &title);

// The window's title as last set: by setWindowTitle() above, else through the toolkit.
QString windowTitle(const QWidget &window);

} // namespace platform
