// SPDX-License-Identifier: MIT
#include "Startup.h"

#include "CommandLine.h"
#include "Environment.h"
#include "ResourceLimits.h"
#include "ToolkitMessages.h"
#include "WindowSystem.h"
#include "platform/ApplicationTitle.h"
#include "platform/BusProbe.h"
#include "platform/Translation.h"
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

    setEnvironment(toolkitSettings());
    // Answered while the window system is chosen and checked; taken before the toolkit starts.
    platform::askSessionBus();
}

QString prepareToolkit(const CommandLine &commandLine, int &argc, char **&argv)
{
    if (const QString problem = resourceShortage(); !problem.isEmpty())
        return problem;
    prepareEnvironment();
    const WindowSystem system = WindowSystem::choose(commandLine);
    // The choice where the user made none.
    if (commandLine.platformName.isEmpty() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        setEnvironment({{"QT_QPA_PLATFORM", system.platformName}});
    if (const QString problem = system.problem(); !problem.isEmpty())
        return problem;
    if (!system.isX11()) {
        setEnvironment(platform::setAsideSilentSessionBus());
        return {};
    }
    const QString displayName
        = QString::fromLocal8Bit(system.xDisplay.isEmpty() ? qgetenv("DISPLAY") : system.xDisplay);
    // No application object yet, so the title comes from the name the program was started by.
    platform::lostdisplay::watch(
        system.xDisplay,
        QStringLiteral("%1: %2").arg(
            platform::applicationTitle(QString::fromLocal8Bit(argv[0])),
            platform::translated("Platform", "lost the connection to the display \"%1\"")
                .arg(displayName)));
    if (const std::optional<int> depth
        = platform::x11::choosePaintableVisual(system.xDisplay, argc, argv))
        return platform::translated("Platform",
                                    "the display \"%1\" has %2-bit colour; this program needs a "
                                    "TrueColor visual of 15 bits or more")
            .arg(displayName)
            .arg(*depth);
    platform::x11::surviveLostSessionManager();
    setEnvironment(platform::setAsideSilentSessionBus());
    setEnvironment(platform::setAsideMissingSessionBus(system.xDisplay));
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
