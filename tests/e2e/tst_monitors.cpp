// SPDX-License-Identifier: MIT
// The real program on desktops of several monitors, laid out as RandR monitors on one X screen: the
// window's place and its calendar's, read from outside.
#include "tests/support/Program.h"
#include "tests/support/Screen.h"
#include "xsession/Processes.h"
#include "xsession/XSession.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <sys/wait.h>

using namespace testsupport;

namespace {

// The X screen, large enough for every layout.
constexpr QSize rootSize(3200, 1600);
const QColor navy(0, 0, 128);
// The monitors' physical size, as at 96 pixels per inch.
constexpr double millimetresPerPixel = 25.4 / 96;

// Where the calendar's left edge belongs.
enum class CalendarLeft {
    AtTheField, // lined up with the field's left edge
    AtTheMonitorsLeft, // moved right onto the monitor
    EndingAtTheMonitorsRight, // moved left to end exactly at the monitor's right edge
};

// What the whole X screen shows. A grab of the screen alone would take the test's own primary
// monitor, which follows the layout.
QImage grabDesktop()
{
    static const WId root = [] {
        const QString info = run({QStringLiteral("xwininfo"), QStringLiteral("-root")});
        static const QRegularExpression id(QStringLiteral("Window id: (0x[0-9a-f]+)"));
        return WId(id.match(info).captured(1).toULongLong(nullptr, 16));
    }();
    return QGuiApplication::primaryScreen()->grabWindow(root).toImage().convertToFormat(
        QImage::Format_RGB32);
}

QRect boundingBoxOf(const QList<QRect> &monitors)
{
    QRect box;
    for (const QRect &monitor : monitors)
        box |= monitor;
    return box;
}

QString monitorName(int index)
{
    return QStringLiteral("project1-test-%1").arg(index);
}

// The date field as it shows: its left strip, where the picture does not reach, holds its top
// and bottom rows; a row above the picture its left and right columns.
QRect fieldOnScreen(const QImage &shot, const QRect &client)
{
    constexpr int pictureLeft = 7;
    constexpr int pictureTop = 27;
    const QRect strip
        = boundsOfNot(shot, QRect(client.left(), client.top(), pictureLeft, client.height()), navy);
    const QRect row = boundsOfNot(
        shot, QRect(client.left(), strip.top() + 2, client.width(), 1).intersected(client), navy);
    if (strip.isEmpty() || row.isEmpty() || strip.top() >= client.top() + pictureTop)
        return {};
    return QRect(QPoint(row.left(), strip.top()), QPoint(row.right(), strip.bottom()));
}

// The program's visible windows other than its main window, as xdotool finds them.
QStringList otherWindowsOf(const Program &program)
{
    QStringList windows
        = run({QStringLiteral("xdotool"), QStringLiteral("search"), QStringLiteral("--all"),
               QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
               QString::number(program.pid()), QStringLiteral("--name"), QStringLiteral(".*")})
              .split(u'\n', Qt::SkipEmptyParts);
    windows.removeAll(program.window());
    return windows;
}

} // namespace

Q_DECLARE_METATYPE(CalendarLeft)

class TestMonitors : public QObject
{
    Q_OBJECT

private slots:
    // The monitors in RandR's order and the primary one among them (-1 for none, when the first
    // one stands for it). The window's outer top-left corner is at (425, 250) from the primary
    // monitor's; the calendar opens just below the field, on the monitor that shows most of it.
    void windowAndCalendar_data()
    {
        QTest::addColumn<QList<QRect>>("monitors");
        QTest::addColumn<int>("primary");
        QTest::addColumn<int>("calendarMonitor");
        QTest::addColumn<CalendarLeft>("calendarLeft");
        QTest::newRow("one monitor")
            << QList<QRect>{{0, 0, 1600, 1200}} << 0 << 0 << CalendarLeft::AtTheField;
        QTest::newRow("primary on the right")
            << QList<QRect>{{0, 0, 1280, 1024}, {1280, 0, 1600, 1200}} << 1 << 1
            << CalendarLeft::AtTheField;
        QTest::newRow("primary lower, bottom-aligned beside a taller one")
            << QList<QRect>{{0, 400, 1280, 800}, {1280, 0, 1920, 1200}} << 0 << 0
            << CalendarLeft::AtTheField;
        QTest::newRow("no primary: the first one, on the right")
            << QList<QRect>{{1280, 0, 1600, 1200}, {0, 0, 1280, 1024}} << -1 << 0
            << CalendarLeft::AtTheField;
        QTest::newRow("primary below another")
            << QList<QRect>{{0, 0, 1600, 600}, {0, 600, 1600, 1000}} << 1 << 1
            << CalendarLeft::AtTheField;
        // The field runs from about x = 430 to 630.
        QTest::newRow("field across the boundary, mostly on the right")
            << QList<QRect>{{0, 0, 500, 700}, {500, 0, 1600, 1200}} << 0 << 1
            << CalendarLeft::AtTheMonitorsLeft;
        QTest::newRow("field across the boundary, mostly on the left")
            << QList<QRect>{{0, 0, 600, 700}, {600, 0, 1600, 1200}} << 0 << 0
            << CalendarLeft::EndingAtTheMonitorsRight;
        QTest::newRow("field near the right edge of the only monitor")
            << QList<QRect>{{0, 0, 560, 700}} << 0 << 0 << CalendarLeft::EndingAtTheMonitorsRight;
    }
    void windowAndCalendar()
    {
        QFETCH(QList<QRect>, monitors);
        QFETCH(int, primary);
        QFETCH(int, calendarMonitor);
        QFETCH(CalendarLeft, calendarLeft);
        QVERIFY(setMonitors(monitors, primary));
        QCOMPARE(grabDesktop().size(), rootSize);

        Program program({}, environmentWithLang(QStringLiteral("en_US.UTF-8")));
        QVERIFY(program.start());
        const QPoint expected = monitors.at(std::max(primary, 0)).topLeft() + QPoint(425, 250);
        QTRY_COMPARE_WITH_TIMEOUT(program.outerTopLeft(), expected, 3000);

        program.xdotool(
            {QStringLiteral("windowactivate"), QStringLiteral("--sync"), program.window()});
        const QRect client = program.clientGeometry();
        QRect field;
        QVERIFY2(QTest::qWaitFor([&] {
                     field = fieldOnScreen(grabDesktop(), client);
                     return !field.isEmpty();
                 }),
                 "the date field never showed");
        program.xdotool({QStringLiteral("key"), QStringLiteral("F4")});
        QStringList popups;
        QVERIFY2(QTest::qWaitFor([&] {
                     popups = otherWindowsOf(program);
                     return popups.size() == 1;
                 }),
                 qPrintable(popups.join(u' ')));
        const QRect calendar = Program::windowGeometry(popups.front());
        const QRect monitor = monitors.at(calendarMonitor);
        const QString where = QStringLiteral("field %1,%2 %3x%4, calendar %5,%6 %7x%8")
                                  .arg(field.x())
                                  .arg(field.y())
                                  .arg(field.width())
                                  .arg(field.height())
                                  .arg(calendar.x())
                                  .arg(calendar.y())
                                  .arg(calendar.width())
                                  .arg(calendar.height());
        // Every fault at once, each said on its own.
        QStringList faults;
        if (!monitor.contains(calendar))
            faults << QStringLiteral("not on the monitor showing most of the field");
        if (calendar.top() != field.bottom() + 1)
            faults << QStringLiteral("not just below the field");
        switch (calendarLeft) {
        case CalendarLeft::AtTheField:
            if (calendar.left() != field.left())
                faults << QStringLiteral("not lined up with the field");
            break;
        case CalendarLeft::AtTheMonitorsLeft:
            if (calendar.left() != monitor.left())
                faults << QStringLiteral("not at the monitor's left edge");
            break;
        case CalendarLeft::EndingAtTheMonitorsRight:
            if (calendar.right() != monitor.right())
                faults << QStringLiteral("not ending at the monitor's right edge");
            break;
        }
        QVERIFY2(faults.isEmpty(),
                 qPrintable(faults.join(QStringLiteral("; ")) + QStringLiteral(": ") + where));
    }

    // The tooltip box is moved to fit the monitor under the pointer, not the desktop's bounding
    // box nor the monitor of most of the window.
    void tooltipFitsThePointersMonitor_data()
    {
        QTest::addColumn<QList<QRect>>("monitors");
        QTest::addColumn<QPoint>("pointer"); // in the client area, over the picture
        QTest::newRow("near the monitor's right edge, another monitor beyond")
            << QList<QRect>{{0, 0, 640, 700}, {640, 0, 1280, 1024}} << QPoint(185, 60);
        QTest::newRow("window across the boundary, pointer on the left monitor")
            << QList<QRect>{{0, 0, 520, 700}, {520, 0, 1280, 1024}} << QPoint(20, 60);
    }
    void tooltipFitsThePointersMonitor()
    {
        QFETCH(QList<QRect>, monitors);
        QFETCH(QPoint, pointer);
        QVERIFY(setMonitors(monitors, 0));
        Program program;
        QVERIFY(program.start());
        program.xdotool(
            {QStringLiteral("windowactivate"), QStringLiteral("--sync"), program.window()});
        const QPoint at = program.clientGeometry().topLeft() + pointer;
        for (const QPoint &point : {at - QPoint(5, 5), at})
            program.xdotool({QStringLiteral("mousemove"), QString::number(point.x()),
                             QString::number(point.y())});
        QStringList hints;
        QVERIFY2(QTest::qWaitFor([&] {
                     hints = otherWindowsOf(program);
                     return hints.size() == 1;
                 }),
                 qPrintable(hints.join(u' ')));
        const QRect box = Program::windowGeometry(hints.front());
        const QRect monitor = monitors.front();
        QVERIFY2(monitor.contains(box) && box.right() == monitor.right(),
                 qPrintable(QStringLiteral("box %1,%2 %3x%4")
                                .arg(box.x())
                                .arg(box.y())
                                .arg(box.width())
                                .arg(box.height())));
    }

    // The display's second X screen (DISPLAY=:n.1), of a colour depth the first has not: the
    // program checks and shows its window on that screen, and started maximised it fills it.
    void onTheDisplaysSecondScreen()
    {
        QString display;
        const pid_t server = XSession::startServer(
            {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("640x480x8"),
             QStringLiteral("-screen"), QStringLiteral("1"), QStringLiteral("1024x768x24")},
            &display);
        QVERIFY(server > 0);
        const auto endServer = qScopeGuard([server] {
            ::kill(server, SIGKILL);
            ::waitpid(server, nullptr, 0);
        });
        const QString second = display + QStringLiteral(".1");
        const auto onSecond = [&second](const QStringList &command) {
            return run(QStringList{QStringLiteral("env"), QStringLiteral("DISPLAY=") + second}
                       + command);
        };
        QProcess windowManager;
        windowManager.setProcessEnvironment(environmentWith({{QStringLiteral("DISPLAY"), second}}));
        windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        QVERIFY(windowManager.waitForStarted());
        const auto endWindowManager = qScopeGuard([&windowManager] {
            windowManager.kill();
            windowManager.waitForFinished();
        });
        QVERIFY(XSession::waitForWindowManager(second, QStringLiteral("openbox")));

        QProcess program;
        program.setProcessEnvironment(environmentWith({{QStringLiteral("DISPLAY"), second}}));
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(Program::path(), {QStringLiteral("-maximized")});
        QVERIFY(program.waitForStarted());
        QString window;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         window
                             = onSecond({QStringLiteral("xdotool"), QStringLiteral("search"),
                                         QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                         QString::number(program.processId())})
                                   .section(u'\n', 0, 0)
                                   .trimmed();
                         return !window.isEmpty() || program.state() != QProcess::Running;
                     },
                     15000),
                 "no window");
        QVERIFY2(program.state() == QProcess::Running, "the program ended");
        const QString root = onSecond({QStringLiteral("xwininfo"), QStringLiteral("-root")})
                                 .section(QStringLiteral("Window id: "), 1)
                                 .section(u' ', 0, 0);
        QVERIFY(!root.isEmpty());
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QString info
                    = onSecond({QStringLiteral("xwininfo"), QStringLiteral("-id"), window});
                return onSecond({QStringLiteral("xprop"), QStringLiteral("-id"), window,
                                 QStringLiteral("_NET_WM_STATE")})
                           .contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_HORZ"))
                    && info.contains(QStringLiteral("Width: 1024"));
            },
            15000));
        QVERIFY(onSecond({QStringLiteral("xwininfo"), QStringLiteral("-id"), window,
                          QStringLiteral("-tree")})
                    .contains(QStringLiteral("Root window id: ") + root));
        program.terminate();
        QVERIFY(program.waitForFinished(5000));
        QCOMPARE(program.exitCode(), 0);
    }

private:
    // Lays the monitors out on the X screen, and waits until the window manager has taken them:
    // its work area is then their bounding box. A layout of one small monitor comes first, so
    // that a layout with the same bounding box as the last one is waited for too.
    bool setMonitors(const QList<QRect> &monitors, int primary)
    {
        return layOut({QRect(0, 0, 320, 240)}, 0) && layOut(monitors, primary);
    }

    bool layOut(const QList<QRect> &monitors, int primary)
    {
        for (int i = 0; i < m_monitorsSet; ++i)
            run({QStringLiteral("xrandr"), QStringLiteral("--delmonitor"), monitorName(i)});
        m_monitorsSet = 0;
        for (int i = 0; i < monitors.size(); ++i) {
            const QRect &m = monitors.at(i);
            const QString geometry = QStringLiteral("%1/%2x%3/%4+%5+%6")
                                         .arg(m.width())
                                         .arg(qRound(m.width() * millimetresPerPixel))
                                         .arg(m.height())
                                         .arg(qRound(m.height() * millimetresPerPixel))
                                         .arg(m.x())
                                         .arg(m.y());
            // The X screen's one output goes to the first monitor, so that the server adds no
            // monitor of its own for it.
            if (runForStatus({QStringLiteral("xrandr"), QStringLiteral("--setmonitor"),
                              (i == primary ? QStringLiteral("*") : QString()) + monitorName(i),
                              geometry, i == 0 ? QStringLiteral("screen") : QStringLiteral("none")})
                != 0)
                return false;
            ++m_monitorsSet;
        }
        const QRect box = boundingBoxOf(monitors);
        return QTest::qWaitFor([&] { return Program::workArea() == box; });
    }

    int m_monitorsSet = 0;
};

XSESSION_TEST_MAIN(TestMonitors, 96, rootSize)
#include "tst_monitors.moc"
