// SPDX-License-Identifier: MIT
#include "Startup.h"

#include <QApplication>
#include <QMessageBox>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace platform {

namespace {

const char *argumentAfter(int argc, char **argv, const char *option)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], option) == 0)
            return argv[i + 1];
    return nullptr;
}

QByteArray platformName(int argc, char **argv)
{
    if (const char *name = argumentAfter(argc, argv, "-platform"))
        return name;
    return qgetenv("QT_QPA_PLATFORM");
}

QtMessageHandler defaultHandler = nullptr;

// The toolkit ends the process with abort() on a fatal error, as when the X server goes away while
// it starts; here that is one line on standard error and exit status 1, never a core dump.
void exitOnFatal(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        if (defaultHandler)
            defaultHandler(type, context, message);
        else
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(message));
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

} // namespace

void prepareEnvironment()
{
    defaultHandler = qInstallMessageHandler(exitOnFatal);

    // Writing to an X server that has gone away would end the program by SIGPIPE at whatever
    // moment it wrote; ignored, the write fails and the toolkit ends the program in order.
    std::signal(SIGPIPE, SIG_IGN);

    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    for (const char *name :
         {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
          "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_USE_PHYSICAL_DPI"})
        qunsetenv(name);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
        && (qgetenv("XDG_SESSION_TYPE") == "wayland"
            || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

QString displayProblem(int argc, char **argv)
{
    const QByteArray platform = platformName(argc, argv);
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return {};

    const char *display = argumentAfter(argc, argv, "-display");
    if (!display)
        display = std::getenv("DISPLAY");
    if (!display || !*display)
        return QStringLiteral("cannot open the display: DISPLAY is not set");

    xcb_connection_t *connection = xcb_connect(display, nullptr);
    const int error = xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    if (error)
        return QStringLiteral("cannot open the display \"%1\"")
            .arg(QString::fromLocal8Bit(display));
    return {};
}

int reportStartupFailure(const QString &title, const QString &message)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(message));
    std::fflush(stderr);
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QMessageBox(QMessageBox::Critical, title, message, QMessageBox::Ok).exec();
    return EXIT_FAILURE;
}

} // namespace platform
