// SPDX-License-Identifier: MIT
#include "Unit1.h"
#include "Unit1Design.h"

#include "platform/ApplicationTitle.h"
#include "platform/Icons.h"
#include "platform/x11/LostDisplay.h"
#include "platform/x11/SessionManagerLoss.h"
#include "platform/x11/Visuals.h"
#include "regional/RegionalSettings.h"
#include "startup/Application.h"
#include "startup/CommandLine.h"
#include "startup/InformationOptions.h"
#include "startup/Startup.h"
#include "startup/TerminationSignals.h"

#include <QIcon>

#include <exception>
#include <optional>

int main(int argc, char *argv[])
{
    platform::terminationsignals::install();
    platform::prepareEnvironment();
    if (const std::optional<int> status = platform::answerInformationOption(argc, argv))
        return *status;
    const platform::ShowRequest showRequest = platform::takeShowRequest(argc, argv);
    if (const QString problem = platform::displayProblem(argc, argv); !problem.isEmpty())
        // No application object yet, so the title comes from the name the program was started by.
        return platform::reportStartupFailure(
            platform::applicationTitle(QString::fromLocal8Bit(argv[0])), problem);
    platform::lostdisplay::watch(argc, argv,
                                 platform::applicationTitle(QString::fromLocal8Bit(argv[0])));
    if (const QString problem = platform::x11::choosePaintableVisual(argc, argv);
        !problem.isEmpty())
        return platform::reportStartupFailure(
            platform::applicationTitle(QString::fromLocal8Bit(argv[0])), problem);

    platform::surviveLostSessionManager();
    platform::Application application(argc, argv);
    application.setWindowIcon(platform::iconFromPixels({design::form1::applicationIcon}));
    // Docks and task bars match the window to its desktop entry by this name.
    application.setDesktopFileName(QStringLiteral("org.project1.Project1"));
    // Followed for the program's whole run; the title clock's format record rebuilds with them.
    platform::RegionalSettings regionalSettings;

    try {
        Form1 = new TForm1;
    } catch (const std::exception &e) {
        return platform::reportStartupFailure(platform::applicationTitle(),
                                              QString::fromUtf8(e.what()));
    }
    Form1->showAsRequested(showRequest);
    const int status = application.exec();
    delete Form1;
    return status;
}
