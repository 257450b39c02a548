// SPDX-License-Identifier: MIT
#include "SessionManager.h"

#include <QSocketNotifier>
#include <QThread>

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace testsupport {

struct SessionManager::State
{
    QString address;
    IceListenObj *listeners = nullptr;
    int listenerCount = 0;
    std::vector<std::unique_ptr<QSocketNotifier>> listenNotifiers;
    IceConn iceConnection = nullptr;
    std::unique_ptr<QSocketNotifier> connectionNotifier;
    SmsConn client = nullptr;
    std::atomic<bool> registered = false;
    std::atomic<int> saveDone = 0;
    std::atomic<bool> lastSuccess = false;
    std::atomic<int> interactRequests = 0;
    std::atomic<bool> closed = false;
    // libSM and libICE are used from this thread only: a program waits for its session manager
    // while it starts, when the test's own thread is busy waiting for the program.
    QThread thread;
    QObject *context = nullptr;

    template<typename Function> void inThread(Function function)
    {
        QMetaObject::invokeMethod(context, function, Qt::BlockingQueuedConnection);
    }

    void dropConnection()
    {
        connectionNotifier.reset();
        if (client)
            SmsCleanUp(client);
        client = nullptr;
        if (iceConnection) {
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
    SmFreeReasons(count, reasons);
    current->closed = true;
    current->dropConnection();
}

void setProperties(SmsConn, SmPointer, int count, SmProp **properties)
{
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
    m_state->context = new QObject;
    m_state->context->moveToThread(&m_state->thread);
    m_state->thread.start();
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
        if (!address.startsWith(QStringLiteral("local/")))
            continue;
        m_state->address = address;
        auto notifier = std::make_unique<QSocketNotifier>(
            IceGetListenConnectionNumber(listeners[i]), QSocketNotifier::Read);
        IceListenObj listener = listeners[i];
        State *state = m_state.get();
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [state, listener] {
            IceAcceptStatus status;
            IceConn connection = IceAcceptConnection(listener, &status);
            if (!connection || status != IceAcceptSuccess || state->iceConnection)
                return;
            state->iceConnection = connection;
            state->connectionNotifier = std::make_unique<QSocketNotifier>(
                IceConnectionNumber(connection), QSocketNotifier::Read);
            QObject::connect(state->connectionNotifier.get(), &QSocketNotifier::activated, [state] {
                if (IceProcessMessages(state->iceConnection, nullptr, nullptr)
                    == IceProcessMessagesIOError) {
                    state->closed = true;
                    state->dropConnection();
                }
            });
        });
        m_state->listenNotifiers.push_back(std::move(notifier));
    }
}

SessionManager::~SessionManager()
{
    m_state->inThread([this] {
        m_state->dropConnection();
        m_state->listenNotifiers.clear();
        if (m_state->listeners)
            IceFreeListenObjs(m_state->listenerCount, m_state->listeners);
        delete m_state->context;
    });
    m_state->thread.quit();
    m_state->thread.wait();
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

void SessionManager::vanish()
{
    m_state->inThread([this] {
        m_state->connectionNotifier.reset();
        if (m_state->iceConnection)
            ::shutdown(IceConnectionNumber(m_state->iceConnection), SHUT_RDWR);
        m_state->listenNotifiers.clear();
    });
}

} // namespace testsupport
