// SPDX-License-Identifier: MIT
#include "Unit1.h"
#include "Unit1Design.h"

#include "clock/FormatSettings.h"
#include "clock/LocalTimeZone.h"
#include "platform/ApplicationTitle.h"
#include "platform/FatalError.h"
#include "platform/FontConfigLoader.h"
#include "platform/Icons.h"
#include "platform/ReaderSessionBus.h"
#include "platform/Translation.h"
#include "regional/RegionalSettings.h"
#include "startup/Application.h"
#include "startup/CommandLine.h"
#include "startup/Environment.h"
#include "startup/InformationOptions.h"
#include "startup/RaisedPrivileges.h"
#include "startup/ResourceLimits.h"
#include "startup/StandardStreams.h"
#include "startup/Startup.h"
#include "startup/TerminationSignals.h"
#include "startup/ToolkitMessages.h"

#include <QGuiApplication>
#include <QIcon>
#include <QStyleHints>

#include <clocale>
#include <cstdlib>
#include <exception>
#include <memory>
#include <stdexcept>

namespace {

// The launcher's startup notification, which the toolkit takes out of the environment while it
// connects, as the startup notification protocol asks of a program.
constexpr const char *startupNotificationVariables[]
    = {"DESKTOP_STARTUP_ID", "XDG_ACTIVATION_TOKEN"};

bool toolkitChangesTheEnvironment()
{
    for (const char *name : startupNotificationVariables) {
        if (qEnvironmentVariableIsSet(name))
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    startup::keepOneHeapUnderALimit();
    // Standard streams closed by the launcher are opened on /dev/null before anything else
    // takes their numbers; from then on, what the program cannot go on from ends it with one line
    // and status 1, and a signal ends it with status 0.
    startup::openClosedStandardStreams();
    platform::fatal::install(argv[0]);
    if (startup::startedWithRaisedPrivileges())
        platform::fatal::end(
            qPrintable(platform::translated("Startup", "does not run setuid or setgid")));
    startup::terminationsignals::install();
    const startup::CommandLine commandLine = startup::CommandLine::take(argc, argv);
    if (commandLine.information != startup::CommandLine::Information::None)
        return startup::answerInformation(commandLine.information, argv[0]);
    // Before anything has the C library read the time zone: one whose file would block it is UTC.
    if (const QByteArray tz = titleclock::timeZoneToSet(std::getenv("TZ")); !tz.isNull())
        startup::setEnvironment({{"TZ", tz}});
    if (const QString problem = startup::prepareToolkit(commandLine, argc, argv);
        !problem.isEmpty())
        // No application object yet, so the title comes from the name the program was started by.
        return startup::reportStartupFailure(
            platform::applicationTitle(QString::fromLocal8Bit(argv[0])), problem);

    // The font configuration is read while the toolkit starts. Reading it reads the environment
    // and parses numbers, so it starts once both stay as they are: the environment is prepared,
    // and the locale is the user's, as the application object sets it.
    platform::FontConfigLoader fontConfig;
    std::setlocale(LC_ALL, "");
    if (!toolkitChangesTheEnvironment())
        fontConfig.start();
    startup::Application application(argc, argv);
    startup::releaseHeldMessagesOnceRunning();
    // Before the toolkit's bridge to screen readers is made, with the window's first accessible
    // name.
    platform::offerAccessibilityBus();
    // The toolkit may come up without any (a frame buffer that is not there).
    if (!QGuiApplication::primaryScreen())
        platform::fatal::end(
            qPrintable(platform::translated("Startup", "no screen to show the window on")));
    fontConfig.start();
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

    // The window looks its font up first.
    fontConfig.join();
    // What the window's own code raises while it is built unwinds through parts that are all
    // owned, and is shown; anything else, memory that could not be had above all, is caught by
    // nothing, so that it ends the program the one way without unwinding through the toolkit.
    std::unique_ptr<TForm1> form;
    try {
        form = std::make_unique<TForm1>();
    } catch (const std::runtime_error &e) {
        return startup::reportStartupFailure(platform::applicationTitle(),
                                             QString::fromUtf8(e.what()));
    }
    Form1 = form.get();
    // A change shows in the title as soon as it applies, not half a second later at the next tick.
    QObject::connect(&regionalSettings, &regional::RegionalSettings::timeLocaleChanged, Form1,
                     &TForm1::regionalSettingsChanged);
    QObject::connect(&regionalSettings, &regional::RegionalSettings::timeZoneChanged, Form1,
                     &TForm1::regionalSettingsChanged);
    Form1->showAsRequested(commandLine.showRequest,
                           QString::fromLocal8Bit(commandLine.resourceName));
    const int status = application.exec();
    form.reset();
    Form1 = nullptr;
    return status;
}
