// SPDX-License-Identifier: MIT
#include "ToolkitMessages.h"

#include "platform/FatalError.h"
#include "platform/Translation.h"
#include "platform/Wayland.h"
#include "platform/x11/LostDisplay.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace startup {

namespace {

QtMessageHandler defaultHandler = nullptr;

// What the toolkit says while it brings up its window system is held back until that has
// worked, so that a failure there ends with one line instead of the toolkit's several.
struct HeldMessage
{
    QString text; // as the toolkit said it
    QString formatted; // as it would have been printed
    QString kind; // empty for one that is never counted
};
std::mutex heldMutex; // the toolkit's Wayland thread may speak while the main thread starts
bool holdingMessages = false;
QList<HeldMessage> heldMessages;

// Why the window system could not be started, as the one line says it after the program's name.
QString startFailure(const QString &cause)
{
    const QByteArray requested = qgetenv("QT_QPA_PLATFORM");
    return platform::translated("Startup", "cannot start the window system%1: %2")
        .arg(requested.isEmpty() ? QString()
                                 : QStringLiteral(" \"%1\"").arg(QString::fromLocal8Bit(requested)),
             cause.section(u'\n', 0, 0).trimmed());
}

// The toolkit's words for a connection to the window system that broke, after which it ends the
// process at once with _exit(), so that nothing held would ever be printed.
bool endsTheProcess(const QString &message)
{
    return message.startsWith(QLatin1String("The Wayland connection"))
        || message.startsWith(QLatin1String("The X11 connection"));
}

// The toolkit's words for a thread it could not start, which it says and goes on
// without: whatever waits for the thread then waits for ever (its D-Bus connections do). Nothing
// else says so, and no limit checked beforehand rules it out, as the threads take their stacks
// from whatever address space is left.
bool threadNotStarted(QtMsgType type, const QString &message)
{
    // An error in Qt 6.4, a warning in 6.8.
    return (type == QtCriticalMsg || type == QtWarningMsg)
        && message.startsWith(QLatin1String("QThread::start: Thread creation error"));
}

// A warning that says again what one before said, but for its numbers and quoted names, is
// counted instead of printed: any client of the X server can make the toolkit complain thousands
// of times a second. The counts are printed as the program ends. So many kinds are remembered;
// messages of kinds beyond them are only counted.
struct Kind
{
    QString formatted; // the first one, as it was printed
    qint64 repeats = 0;
};
constexpr qsizetype mostKinds = 256;
QHash<QString, Kind> kinds; // under heldMutex
qint64 uncountedKinds = 0;

QString kindOf(const QMessageLogContext &context, const QString &message)
{
    static const QRegularExpression variable(
        QStringLiteral("\"[^\"]*\"|'[^']*'|0x[0-9a-fA-F]+|[0-9]+"));
    QString kind = QString::fromLatin1(context.category ? context.category : "") + u'\n';
    kind += QString(message).replace(variable, QStringLiteral("#"));
    return kind;
}

// Under heldMutex. Whether the message is the first of its kind, which is then printed.
bool firstOfItsKind(const QString &kind, const QString &formatted)
{
    if (const auto known = kinds.find(kind); known != kinds.end()) {
        ++known->repeats;
        return false;
    }
    if (kinds.size() >= mostKinds) {
        ++uncountedKinds;
        return false;
    }
    kinds.insert(kind, {formatted, 0});
    return true;
}

void printRepeats()
{
    std::lock_guard lock(heldMutex);
    for (const Kind &kind : std::as_const(kinds)) {
        if (kind.repeats > 0)
            std::fprintf(
                stderr, "%s %s\n", qPrintable(kind.formatted),
                qPrintable(
                    platform::translated("Startup", "(and %1 more like it)").arg(kind.repeats)));
    }
    if (uncountedKinds > 0)
        std::fprintf(
            stderr, "%s\n",
            qPrintable(platform::translated("Startup", "(and %1 more messages of other kinds)")
                           .arg(uncountedKinds)));
    kinds.clear();
    uncountedKinds = 0;
}

void releaseHeldMessages()
{
    std::lock_guard lock(heldMutex);
    holdingMessages = false;
    for (const HeldMessage &message : std::exchange(heldMessages, {})) {
        if (message.kind.isEmpty() || firstOfItsKind(message.kind, message.formatted))
            std::fprintf(stderr, "%s\n", qPrintable(message.formatted));
    }
}

// The toolkit ends the process with abort() on a fatal error, as when no platform plugin can be
// started; here that is one line on standard error and exit status 1, never a core dump. While
// starting, the line names the first thing the toolkit said, which is the cause (a display that
// cannot be opened, a platform that cannot be found); later, the fatal message's first line.
void exitOnFatal(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (threadNotStarted(type, message)) {
        QString reason = message.section(u'(', 1).trimmed();
        if (reason.endsWith(u')'))
            reason.chop(1);
        platform::fatal::end(qPrintable(
            reason.isEmpty()
                ? platform::translated("Startup", "cannot start a thread")
                : platform::translated("Startup", "cannot start a thread (%1)").arg(reason)));
    }
    if (type != QtDebugMsg && type != QtInfoMsg)
        platform::lostdisplay::endIfGone(type == QtFatalMsg || endsTheProcess(message));
    // Debugging output is printed whole: it is there only when the user asks for it.
    const bool counted = type != QtDebugMsg && type != QtInfoMsg;
    std::unique_lock lock(heldMutex);
    if (type != QtFatalMsg) {
        if (holdingMessages && endsTheProcess(message)) {
            // The toolkit would end the process next, with none of what it held printed.
            platform::fatal::end(qPrintable(startFailure(message)));
        } else if (message.startsWith(QLatin1String("The Wayland connection"))) {
            // The compositor lost once the window is up: the program's own line, as on X11.
            platform::fatal::end(qPrintable(platform::wayland::lostConnectionCause()));
        } else if (holdingMessages) {
            if (heldMessages.size() < 100)
                heldMessages.append({message, qFormatLogMessage(type, context, message),
                                     counted ? kindOf(context, message) : QString()});
        } else if (!counted
                   || firstOfItsKind(kindOf(context, message),
                                     qFormatLogMessage(type, context, message))) {
            lock.unlock();
            if (defaultHandler)
                defaultHandler(type, context, message);
            else
                std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
        }
        return;
    }
    const QString cause = heldMessages.isEmpty() ? message.section(u'\n', 0, 0).trimmed()
                                                 : startFailure(heldMessages.first().text);
    std::fflush(stderr);
    platform::fatal::end(qPrintable(cause));
}

} // namespace

void releaseHeldMessagesOnceRunning()
{
    // A connection that the other end closes at once may be found broken only while the window
    // is first shown, so the messages are held until the event loop has taken its first turn.
    QTimer::singleShot(0, QCoreApplication::instance(), releaseHeldMessages);
    qAddPostRoutine(printRepeats);
}

void handleToolkitMessages()
{
    defaultHandler = qInstallMessageHandler(exitOnFatal);
    holdingMessages = !QCoreApplication::instance();
}

} // namespace startup
