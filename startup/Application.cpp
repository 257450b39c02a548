// SPDX-License-Identifier: MIT
#include "Application.h"

#include "TerminationSignals.h"
#include "platform/x11/LostDisplay.h"

#include <QSessionManager>
#include <QSocketNotifier>

namespace startup {

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setQuitOnLastWindowClosed(true);
    platform::lostdisplay::startedUp();

    // The handlers are in place since the start of main; from here on a signal closes the windows.
    if (const int requests = terminationsignals::requestDescriptor(); requests >= 0) {
        m_signalNotifier = new QSocketNotifier(requests, QSocketNotifier::Read, this);
        connect(m_signalNotifier, &QSocketNotifier::activated, this, &Application::closeOnSignal);
        terminationsignals::setListening(true);
    }

    // At log-off the program agrees to end; the session manager's "die" then quits the event loop.
    connect(this, &QGuiApplication::commitDataRequest, this, [](QSessionManager &) {});
}

Application::~Application()
{
    // No loop runs any more: a signal now ends the program at once, still with status 0.
    terminationsignals::setListening(false);
}

void Application::closeOnSignal()
{
    terminationsignals::takeRequests();
    closeAllWindows();
    // Closing the last window ends the loop; this covers a signal before any window was shown.
    quit();
}

} // namespace startup
