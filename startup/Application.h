// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>

class QSocketNotifier;

namespace startup {

// The application object, with the ways a session ends a program (SIGTERM, SIGHUP, SIGINT, the
// session manager), which close the windows the normal way so that the program exits with
// status 0.
class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int &argc, char **argv);
    ~Application() override;

private:
    void closeOnSignal();

    QSocketNotifier *m_signalNotifier = nullptr;
};

} // namespace startup
