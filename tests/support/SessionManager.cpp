// SPDX-License-Identifier: MIT
#include "SessionManager.h"

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace testsupport {

// Runs an XSMP session manager for a test on one worker thread, which accepts a client, answers
// its messages and records what it says. Methods that act on the connection hand a function to
// inThread(), which wakes run() through a pipe and blocks until the function has run there.
// Incoming messages go from run() through IceProcessMessages() to the callbacks, which find the
// state through the global current. The recorded results are atomics, so the test's thread reads
// them directly.
struct SessionManager::State
{
    QString address;
    IceListenObj *listeners = nullptr;
    int listenerCount = 0;
    // The entries of listeners that run() polls. The objects belong to that array and are freed
    // with it.
    std::vector<IceListenObj> localListeners;
    bool listening = true;
    IceConn iceConnection = nullptr;
    SmsConn client = nullptr;
    std::atomic<bool> registered = false;
    std::atomic<int> saveDone = 0;
    std::atomic<bool> lastSuccess = false;
    std::atomic<int> interactRequests = 0;
    std::atomic<bool> closed = false;

    // libSM and libICE are used from a thread of their own, which needs no event loop: a program
    // waits for its session manager while it starts, when the test's own thread is busy waiting
    // for the program, and the manager is made before the test's application object exists.
    std::thread thread;
    // run() polls the read end, wake[0], and inThread() writes to wake[1]. The destructor skips an
    // end that is still -1.
    int wake[2] = {-1, -1};
    std::mutex mutex;
    std::vector<std::function<void()>> work;
    bool stopping = false;

    // Must not be called from the worker itself: the wait would block the loop that is to run the
    // function. The queued lambda holds function and done by reference, which works because this
    // call waits for set_value().
    void inThread(const std::function<void()> &function)
    {
        std::promise<void> done;
        {
            std::lock_guard lock(mutex);
            work.push_back([&] {
                function();
                done.set_value();
            });
        }
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(wake[1], &byte, 1);
        done.get_future().wait();
    }

    void run()
    {
        while (true) {
            // Rebuilt on each pass: the pipe, then the local listeners, then the connection. With
            // one listener and a client they are slots 0, 1 and 2.
            std::vector<pollfd> fds = {{wake[0], POLLIN, 0}};
            if (listening)
                for (IceListenObj listener : localListeners)
                    fds.push_back({IceGetListenConnectionNumber(listener), POLLIN, 0});
            if (iceConnection)
                fds.push_back({IceConnectionNumber(iceConnection), POLLIN, 0});
            if (::poll(fds.data(), fds.size(), -1) < 0)
                continue;
            if (fds[0].revents) {
                char buffer[16];
                [[maybe_unused]] const ssize_t got = ::read(wake[0], buffer, sizeof buffer);
                std::vector<std::function<void()>> pending;
                {
                    std::lock_guard lock(mutex);
                    pending.swap(work);
                }
                for (auto &function : pending)
                    function();
                if (stopping)
                    return;
                continue; // the descriptors may have changed
            }
            size_t index = 1;
            if (listening)
                for (IceListenObj listener : localListeners)
                    if (fds[index++].revents)
                        accept(listener);
            // accept() may have set iceConnection in this same pass, after fds was built. With one
            // listener, fds then has 2 entries and index is 2, so the size check leaves the new
            // connection to the next poll.
            if (iceConnection && index < fds.size() && fds[index].revents
                && IceProcessMessages(iceConnection, nullptr, nullptr)
                    == IceProcessMessagesIOError) {
                closed = true;
                dropConnection();
            }
        }
    }

    void accept(IceListenObj listener)
    {
        IceAcceptStatus status;
        IceConn connection = IceAcceptConnection(listener, &status);
        if (!connection || status != IceAcceptSuccess)
            return;
        if (iceConnection) {
            IceCloseConnection(connection); // one client at a time
            return;
        }
        iceConnection = connection;
    }

    void dropConnection()
    {
        // client is null when the connection ends before the session protocol was opened on it.
        // libSM's object goes first, as it uses the ICE connection.
        if (client)
            SmsCleanUp(client);
        client = nullptr;
        if (iceConnection) {
            // Without this, IceCloseConnection() may first negotiate with the peer and leave the
            // connection open.
            IceSetShutdownNegotiation(iceConnection, False);
            IceCloseConnection(iceConnection);
        }
        iceConnection = nullptr;
    }
};

namespace {

SessionManager::State *current = nullptr; // libSM's callbacks find their manager here

Status registerClient(SmsConn connection, SmPointer, char *previousId)
{
    // The previous id is ours to free, and null for a new client. It is not looked up: each
    // registration gets a freshly generated id.
    std::free(previousId);
    char *id = SmsGenerateClientID(connection);
    const Status status = SmsRegisterClientReply(connection, id);
    std::free(id);
    current->registered = true;
    // As the protocol has it, a new client is asked at once to save its state.
    SmsSaveYourself(connection, SmSaveLocal, False, SmInteractStyleNone, False);
    return status;
}

void interactRequest(SmsConn connection, SmPointer, int)
{
    ++current->interactRequests;
    SmsInteract(connection);
}

// Has to exist because newClient() sets its mask bit. Whether the client wants the shutdown
// cancelled is not recorded.
void interactDone(SmsConn, SmPointer, Bool) { }

void saveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) { }

void saveYourselfPhase2Request(SmsConn connection, SmPointer)
{
    SmsSaveYourselfPhase2(connection);
}

void saveYourselfDone(SmsConn, SmPointer, Bool success)
{
    ++current->saveDone;
    current->lastSuccess = success;
}

void closeConnection(SmsConn, SmPointer, int count, char **reasons)
{
    // The reasons are ours to free. This runs inside IceProcessMessages(), where libICE puts off
    // freeing a closed connection until that call unwinds.
    SmFreeReasons(count, reasons);
    current->closed = true;
    current->dropConnection();
}

void setProperties(SmsConn, SmPointer, int count, SmProp **properties)
{
    // libSM hands over both the properties and their array. Nothing is kept, which is why
    // getProperties() returns an empty list.
    for (int i = 0; i < count; ++i)
        SmFreeProperty(properties[i]);
    std::free(properties);
}

void deleteProperties(SmsConn, SmPointer, int count, char **names)
{
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

void getProperties(SmsConn connection, SmPointer)
{
    SmsReturnProperties(connection, 0, nullptr);
}

Status newClient(SmsConn connection, SmPointer, unsigned long *mask, SmsCallbacks *callbacks,
                 char **)
{
    current->client = connection;
    std::memset(callbacks, 0, sizeof *callbacks);
    callbacks->register_client.callback = registerClient;
    callbacks->interact_request.callback = interactRequest;
    callbacks->interact_done.callback = interactDone;
    callbacks->save_yourself_request.callback = saveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = saveYourselfPhase2Request;
    callbacks->save_yourself_done.callback = saveYourselfDone;
    callbacks->close_connection.callback = closeConnection;
    callbacks->set_properties.callback = setProperties;
    callbacks->delete_properties.callback = deleteProperties;
    callbacks->get_properties.callback = getProperties;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask
        | SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask
        | SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask
        | SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    return 1;
}

// Only local clients reach the socket; they need no authentication.
Bool anyHost(char *)
{
    return True;
}

// A connection lost on the client's side is the test's to notice, not a reason to exit.
void ignoreIOError(IceConn) { }

} // namespace

SessionManager::SessionManager()
    : m_state(std::make_unique<State>())
{
    current = m_state.get();
    if (::pipe(m_state->wake) != 0)
        return;
    m_state->thread = std::thread([state = m_state.get()] { state->run(); });
    // Waits for listen(), so address() has its final value when the constructor returns.
    m_state->inThread([this] { listen(); });
}

void SessionManager::listen()
{
    IceSetIOErrorHandler(ignoreIOError);
    char error[256] = {};
    if (!SmsInitialize("project1-tests", "1.0", newClient, nullptr, anyHost, sizeof error, error))
        return;
    int count = 0;
    IceListenObj *listeners = nullptr;
    if (!IceListenForConnections(&count, &listeners, sizeof error, error))
        return;
    m_state->listeners = listeners;
    m_state->listenerCount = count;
    for (int i = 0; i < count; ++i) {
        char *id = IceGetListenConnectionString(listeners[i]);
        const QString address = QString::fromLocal8Bit(id);
        std::free(id);
        IceSetHostBasedAuthProc(listeners[i], anyHost);
        // libICE may open TCP listeners too. They stay in listeners, to be freed, but are not
        // polled. Should several be local, address keeps the last.
        if (!address.startsWith(QStringLiteral("local/")))
            continue;
        m_state->address = address;
        m_state->localListeners.push_back(listeners[i]);
    }
}

SessionManager::~SessionManager()
{
    if (m_state->thread.joinable()) {
        // The worker itself releases what it polls. run() looks at stopping after the batch of
        // work, so it returns once this function is done and the join can finish.
        m_state->inThread([this] {
            m_state->dropConnection();
            if (m_state->listeners)
                IceFreeListenObjs(m_state->listenerCount, m_state->listeners);
            m_state->localListeners.clear();
            m_state->stopping = true;
        });
        m_state->thread.join();
    }
    for (int fd : m_state->wake)
        if (fd >= 0)
            ::close(fd);
    current = nullptr;
}

QString SessionManager::address() const
{
    return m_state->address;
}

bool SessionManager::clientRegistered() const
{
    return m_state->registered;
}

// The save asked for at registration counts too: the client's answer to it makes this 1, and its
// answer to a later saveYourselfForShutdown() makes it 2.
int SessionManager::saveYourselfDoneCount() const
{
    return m_state->saveDone;
}

bool SessionManager::lastSaveSucceeded() const
{
    return m_state->lastSuccess;
}

int SessionManager::interactRequestCount() const
{
    return m_state->interactRequests;
}

bool SessionManager::clientClosedConnection() const
{
    return m_state->closed;
}

void SessionManager::saveYourselfForShutdown()
{
    // Returns once the request is handed to libSM, not when the client has saved; that shows later
    // in saveYourselfDoneCount().
    m_state->inThread([this] {
        if (m_state->client)
            SmsSaveYourself(m_state->client, SmSaveBoth, True, SmInteractStyleAny, False);
    });
}

void SessionManager::shutdownCancelled()
{
    m_state->inThread([this] {
        if (m_state->client)
            SmsShutdownCancelled(m_state->client);
    });
}

void SessionManager::die()
{
    m_state->inThread([this] {
        if (m_state->client)
            SmsDie(m_state->client);
    });
}

// The descriptor stays open, so poll() reports the cut and IceProcessMessages() returns an I/O
// error. run() then sets closed, so clientClosedConnection() turns true after this as well.
void SessionManager::vanish()
{
    m_state->inThread([this] {
        // No goodbye: the connection is simply cut, and nobody listens any more. What is left of
        // it is let go when the cut is read.
        if (m_state->iceConnection)
            ::shutdown(IceConnectionNumber(m_state->iceConnection), SHUT_RDWR);
        m_state->listening = false;
    });
}

} // namespace testsupport
