// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <memory>

namespace testsupport {

// A small XSMP session manager of the test's own, on libSM and libICE, listening on a local socket
// only. Programs find it through SESSION_MANAGER (address()). It serves one client at a time and
// records what the client says, on a thread of its own; it may be made before the application
// object, so that the test's own process can be its client.
class SessionManager
{
public:
    SessionManager();
    ~SessionManager();
    SessionManager(const SessionManager &) = delete;
    SessionManager &operator=(const SessionManager &) = delete;

    // Empty when it could not listen.
    QString address() const;

    bool clientRegistered() const;
    // How many SaveYourselfDone the client has sent, and whether the last said it succeeded.
    int saveYourselfDoneCount() const;
    bool lastSaveSucceeded() const;
    int interactRequestCount() const;
    bool clientClosedConnection() const;

    // What a session manager sends at a log-off or shut-down, and after it.
    void saveYourselfForShutdown();
    void shutdownCancelled();
    void die();
    // Goes away as a crashed session manager does: the connection closes without a word.
    void vanish();

    struct State;

private:
    void listen();

    std::unique_ptr<State> m_state;
};

} // namespace testsupport
