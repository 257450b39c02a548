// SPDX-License-Identifier: MIT
#include "Startup.h"

#include "ResourceLimits.h"
#include "ToolkitMessages.h"
#include "WindowSystem.h"
#include "platform/ApplicationTitle.h"
#include "platform/BusProbe.h"
#include "platform/x11/LostDisplay.h"
#include "platform/x11/SessionManagerLoss.h"
#include "platform/x11/Visuals.h"

#include <QApplication>
#include <QMessageBox>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace startup {

void prepareEnvironment()
{
    handleToolkitMessages();

    // Writing to an X server that has gone away would end the program by SIGPIPE at whatever
    // moment it wrote; ignored, the write fails and the toolkit ends the program in order.
    std::signal(SIGPIPE, SIG_IGN);

    // The toolkit's own event loop rather than glib's, whose bookkeeping is a third of what an
    // idle tick costs. Nothing here needs glib: D-Bus and the file watcher run on either loop.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");

    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    for (const char *name :
         {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
          "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_USE_PHYSICAL_DPI", "QT_FONT_DPI"})
        qunsetenv(name);

    // Answered while the window system is chosen and checked; taken before the toolkit starts.
    platform::askSessionBus();
}

QString prepareToolkit(const CommandLine &commandLine, int &argc, char **&argv)
{
    if (const QString problem = resourceShortage(); !problem.isEmpty())
        return problem;
    prepareEnvironment();
    const WindowSystem system = WindowSystem::choose(commandLine);
    if (const QString problem = system.problem(); !problem.isEmpty())
        return problem;
    if (!system.isX11()) {
        platform::setAsideSilentSessionBus();
        return {};
    }
    // No application object yet, so the title comes from the name the program was started by.
    platform::lostdisplay::watch(system.xDisplay,
                                 platform::applicationTitle(QString::fromLocal8Bit(argv[0])));
    if (const QString problem = platform::x11::choosePaintableVisual(system.xDisplay, argc, argv);
        !problem.isEmpty())
        return problem;
    platform::x11::surviveLostSessionManager();
    platform::setAsideSilentSessionBus();
    platform::setAsideMissingSessionBus(system.xDisplay);
    // Without a runtime folder the toolkit makes one in the temporary folder and leaves it
    // behind. On X11 nothing the program does needs either, and it starts nothing that would:
    // /proc as the temporary folder, where no folder can be made, keeps the toolkit from making
    // anything, and its complaints about it say nothing the user needs to know.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        qputenv("TMPDIR", "/proc");
        withholdRuntimeFolder();
    }
    return {};
}

int reportStartupFailure(const QString &title, const QString &message)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(message));
    std::fflush(stderr);
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QMessageBox(QMessageBox::Critical, title, message, QMessageBox::Ok).exec();
    return EXIT_FAILURE;
}

} // namespace startup
