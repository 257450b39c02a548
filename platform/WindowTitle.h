// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QWidget;

namespace platform {

// Sets a top-level window's title. On X11, for a title in Latin-1, both title properties
// (_NET_WM_NAME and WM_NAME) go out in one flush without allocating, so that the window manager
// sees them together and redraws once; the toolkit's own idea of the title is kept in step.
// Elsewhere, or for any other title, the toolkit writes it.
void setWindowTitle(QWidget &window, const QString &title);

} // namespace platform
