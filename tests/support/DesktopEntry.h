// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QString>

namespace testsupport {

// Installs the program's desktop entry and its application icon (in the hicolor theme) into the
// data folder given, as an installation puts them where desktops look (XDG_DATA_HOME); false when
// a file could not be written.
bool installDesktopEntry(const QString &dataHome);

// Installs an applications menu that lists every installed desktop entry into the configuration
// folder given (XDG_CONFIG_HOME, or one of XDG_CONFIG_DIRS), as a desktop session has one: KDE's
// service cache, which KWin asks for the entry whose StartupWMClass names a window, finds
// applications only through it. False when it could not be written.
bool installApplicationsMenu(const QString &configFolder);

// Whether the area, a title bar's icon and what lies around it, shows the smiley, the window's
// icon, rather than the application icon of the desktop entry: the smiley's yellow face with its
// black outline and red tongue, and none of the navy top of the application icon's calendar. What
// was counted goes to counts.
bool showsSmiley(const QImage &area, QString *counts);

class Program;

// Whether the program's title bar shows the smiley at its left, where the icon sits, within a few
// seconds; what was counted last goes to counts. False where the window has no title bar.
bool titleBarShowsSmiley(const Program &program, QString *counts);

} // namespace testsupport
