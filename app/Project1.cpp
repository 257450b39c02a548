// SPDX-License-Identifier: MIT
#include "Unit1.h"
#include "Unit1Design.h"

#include "clock/FormatSettings.h"
#include "platform/ApplicationTitle.h"
#include "platform/Icons.h"
#include "regional/RegionalSettings.h"
#include "startup/Application.h"
#include "startup/CommandLine.h"
#include "startup/InformationOptions.h"
#include "startup/StandardStreams.h"
#include "startup/Startup.h"
#include "startup/TerminationSignals.h"

#include <QGuiApplication>
#include <QIcon>
#include <QStyleHints>

#include <exception>

int main(int argc, char *argv[])
{
    // Standard streams closed by the launcher are opened on /dev/null before anything else
    // takes their numbers; from then on, a signal ends the program with status 0.
    startup::openClosedStandardStreams();
    startup::terminationsignals::install();
    const startup::CommandLine commandLine = startup::CommandLine::take(argc, argv);
    if (commandLine.information != startup::CommandLine::Information::None)
        return startup::answerInformation(commandLine.information, argv[0]);
    if (const QString problem = startup::prepareToolkit(commandLine, argc, argv);
        !problem.isEmpty())
        // No application object yet, so the title comes from the name the program was started by.
        return startup::reportStartupFailure(
            platform::applicationTitle(QString::fromLocal8Bit(argv[0])), problem);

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
    Form1->showAsRequested(commandLine.showRequest);
    const int status = application.exec();
    delete Form1;
    return status;
}
