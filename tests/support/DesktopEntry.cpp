// SPDX-License-Identifier: MIT
#include "DesktopEntry.h"

#include "Program.h"
#include "Screen.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QTest>

namespace testsupport {

// Prepares the folders in which a desktop looks for an application's entry, icon and menu, and
// then judges from a picture of the screen which icon a window got. The installers report failure
// by returning false at the first step that fails. The judging is a count of pixels in four colour
// ranges, repeated on fresh screen grabs until it fits or the time is up.
bool installDesktopEntry(const QString &dataHome)
{
    const QDir home(dataHome);
    const QString entry = QStringLiteral("applications/org.project1.Project1.desktop");
    const QString icon = QStringLiteral("icons/hicolor/48x48/apps/Project1.png");
    // QFile::copy does not overwrite, so a second installation into the same data folder returns
    // false.
    return home.mkpath(QStringLiteral("applications"))
        && home.mkpath(QStringLiteral("icons/hicolor/48x48/apps"))
        && QFile::copy(QStringLiteral(ASSETS_DIR "/org.project1.Project1.desktop"),
                       home.filePath(entry))
        && QFile::copy(QStringLiteral(ASSETS_DIR "/Project1-48.png"), home.filePath(icon));
}

bool installApplicationsMenu(const QString &configFolder)
{
    // The menu's document type is left out: the menu readers do not need it.
    static const char menu[] = "<Menu>\n"
                               "  <Name>Applications</Name>\n"
                               "  <DefaultAppDirs/>\n"
                               "  <Include><All/></Include>\n"
                               "</Menu>\n";
    const QDir folder(configFolder);
    QFile file(folder.filePath(QStringLiteral("menus/applications.menu")));
    // The folder has to be made before the open, which creates no folders. The size compared
    // leaves out the array's closing null, which write() does not send either.
    return folder.mkpath(QStringLiteral("menus")) && file.open(QIODevice::WriteOnly)
        && file.write(menu) == qint64(sizeof menu - 1);
}

bool showsSmiley(const QImage &area, QString *counts)
{
    int yellow = 0, black = 0, red = 0, blue = 0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            const QColor c = area.pixelColor(x, y);
            yellow += c.red() > 200 && c.green() > 200 && c.blue() < 80;
            black += c.red() < 40 && c.green() < 40 && c.blue() < 40;
            red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
            blue += c.blue() > 100 && c.red() < 80 && c.green() < 80;
        }
    *counts = QStringLiteral("%1 yellow, %2 black, %3 red and %4 blue pixels")
                  .arg(yellow)
                  .arg(black)
                  .arg(red)
                  .arg(blue);
    // One blue pixel is enough to say no: navy (0, 0, 128) counts as blue, not as black, since its
    // blue is above 40.
    return yellow > 40 && black > 10 && red > 0 && blue == 0;
}

bool titleBarShowsSmiley(const Program &program, QString *counts)
{
    const QRect client = program.clientGeometry();
    const int bar = program.frameExtents().top();
    if (bar <= 0) {
        *counts = QStringLiteral("no title bar");
        return false;
    }
    // The strip above the client area, a little wider than it is high: a client at (100, 130)
    // under a bar of 30 gives x 100, y 100, 38 wide and 30 high.
    const QRect iconArea(client.left(), client.top() - bar, bar + 8, bar);
    return QTest::qWaitFor([&] { return showsSmiley(grabScreen().copy(iconArea), counts); }, 5000);
}

} // namespace testsupport
