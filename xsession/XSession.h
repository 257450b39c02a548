// SPDX-License-Identifier: MIT
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/types.h>

namespace testsupport {

// A private X server (Xvfb) with a real window manager (openbox unless the test picks another) for
// one test program, at the density the test picks. It sets DISPLAY for this process and every
// program it starts, and gives them a configuration folder of their own. Everything it started ends
// with it. The xsession command offers the same session to scripts.
class XSession
{
public:
    struct Options
    {
        int dpi = 96;
        QSize screen = {1280, 1024};
        // openbox, xfwm4, fluxbox, icewm, marco, metacity, kwin or mutter, each started as it
        // starts on a bare X server.
        QString windowManager = QStringLiteral("openbox");
    };

    explicit XSession(const Options &options);
    ~XSession();
    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    QString display() const { return m_display; }
    QString configHome() const { return m_configHome.path(); }

    // The Xft.dpi resource that programs started from now on read as the display density.
    static void setDpi(int dpi);

    // Whether the window manager (named as in Options) has taken the display's screen within the
    // time: only a window mapped after that is sure to be framed.
    static bool waitForWindowManager(const QString &display, const QString &windowManager,
                                     int timeoutMs = 20000);

    // A bare X server of its own, with these further arguments: its process, with the display's
    // name in display, or -1. It ends when this process does. A display number given first
    // (":2040") is taken even where a server killed before left its lock file; it still fails
    // where a live server holds that number.
    static pid_t startServer(const QStringList &arguments, QString *display);

private:
    QString m_display;
    QTemporaryDir m_configHome;
    pid_t m_server = -1;
    pid_t m_windowManager = -1;
};

} // namespace testsupport

// A main() for test programs that need a display: the session first, then the application.
#define XSESSION_TEST_MAIN(TestClass, ...)                                                         \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        testsupport::XSession session(testsupport::XSession::Options{__VA_ARGS__});                \
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");                                                 \
        QApplication app(argc, argv);                                                              \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
