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

#include "clock/FormatSettings.h"

#include <QGuiApplication>
#include <QIcon>
#include <QStyleHints>

#include <exception>
#include <optional>

int main(int argc, char *argv[])
{
    startup::terminationsignals::install();
    startup::prepareEnvironment();
    if (const std::optional<int> status = startup::answerInformationOption(argc, argv))
        return *status;
    const platform::ShowRequest showRequest = startup::takeShowRequest(argc, argv);
    if (const QString problem = startup::displayProblem(argc, argv); !problem.isEmpty())
        // No application object yet, so the title comes from the name the program was started by.
        return startup::reportStartupFailure(
            platform::applicationTitle(QString::fromLocal8Bit(argv[0])), problem);
    platform::lostdisplay::watch(argc, argv,
                                 platform::applicationTitle(QString::fromLocal8Bit(argv[0])));
    if (const QString problem = platform::x11::choosePaintableVisual(argc, argv);
        !problem.isEmpty())
        return startup::reportStartupFailure(
            platform::applicationTitle(QString::fromLocal8Bit(argv[0])), problem);

    platform::surviveLostSessionManager();
    startup::Application application(argc, argv);
    application.setWindowIcon(platform::iconFromPixels({design::form1::applicationIcon}));
    // Docks and task bars match the window to its desktop entry by this name.
    application.setDesktopFileName(QStringLiteral("org.project1.Project1"));
    // The field edits one part at a time with the part selected; a blinking text cursor would only
    // wake the program twice a second.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    // Followed for the program's whole run; the title clock's format record follows its time
    // locale.
    regional::RegionalSettings regionalSettings;
    titleclock::rebuildFormatSettings(regionalSettings.timeLocale());
    QObject::connect(&regionalSettings, &regional::RegionalSettings::timeLocaleChanged,
                     &titleclock::rebuildFormatSettings);

    try {
        Form1 = new TForm1;
    } catch (const std::exception &e) {
        return startup::reportStartupFailure(platform::applicationTitle(),
                                             QString::fromUtf8(e.what()));
    }
    Form1->showAsRequested(showRequest);
    const int status = application.exec();
    delete Form1;
    return status;
}
