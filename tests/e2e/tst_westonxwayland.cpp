// SPDX-License-Identifier: MIT
// weston's desktop, through XWayland: weston runs nested on the test's own X server, whose
// pointer is weston's input, and the program runs on weston's XWayland display. weston frames X11
// windows itself and says less about it than X window managers do: weston 10's maximise button
// sets no _NET_WM_STATE, yet it maximises the window, and it restores it. weston 14 says more
// (the state, and frame extents that take its shadow in).
#include "tests/support/BareXServer.h"
#include "tests/support/Program.h"
#include "tests/support/RuntimeDir.h"
#include "xsession/Processes.h"
#include "xsession/XSession.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <csignal>
#include <functional>
#include <memory>

using namespace testsupport;

namespace {

// The test's own X server, which shows weston's output at its top left and takes the test's
// input. It is larger than the output, so that the pointer can come into the output from outside,
// as weston takes the pointer only from its entry on.
const BareXServer *host = nullptr;
const QSize hostSize(1400, 1100);
const QSize outputSize(1280, 1024);
const QPoint designPlace(425, 250);
const QSize designSize(204, 188);
// weston draws its frame inside a shadow (weston 10 announces none of it, weston 14 all of it):
// the client sits this far inside the visible frame's top-left corner, past the left border and
// the title bar.
const QPoint westonFrameTopLeft(6, 27);
// How long a person rests the pointer before pressing.
constexpr int hoverMs = 200;

QString number(int value)
{
    return QString::number(value);
}

} // namespace

class TestWestonXWayland : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_runtime.isValid());
        const QString log = m_runtime.filePath(QStringLiteral("weston.log"));
        // weston 14 fades a new window in and passes it no pointer input until it is fully
        // shown: a person waits for that, a test would guess. With no animations the window is
        // there, and answers, as soon as it is shown.
        const QString config = m_runtime.filePath(QStringLiteral("weston.ini"));
        QFile ini(config);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[shell]\nanimation=none\nclose-animation=none\nstartup-animation=none\n");
        ini.close();
        m_compositor.setProcessEnvironment(
            environmentWith({{QStringLiteral("DISPLAY"), host->display()},
                             {QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path()},
                             {QStringLiteral("WAYLAND_DISPLAY"), {}}}));
        m_compositor.setProcessChannelMode(QProcess::MergedChannels);
        m_compositor.start(QStringLiteral("weston"),
                           {QStringLiteral("--backend=x11-backend.so"),
                            QStringLiteral("--xwayland"),
                            QStringLiteral("--socket=project1-weston"),
                            QStringLiteral("--config=") + config, QStringLiteral("--idle-time=0"),
                            QStringLiteral("--width=") + number(outputSize.width()),
                            QStringLiteral("--height=") + number(outputSize.height()),
                            QStringLiteral("--log=") + log});
        QVERIFY(m_compositor.waitForStarted());
        // weston names its XWayland display in its log.
        static const QRegularExpression listening(
            QStringLiteral("xserver listening on display (:\\d+)"));
        QString xwayland;
        QVERIFY2(
            QTest::qWaitFor(
                [&] {
                    QFile file(log);
                    if (file.open(QIODevice::ReadOnly))
                        xwayland
                            = listening.match(QString::fromLocal8Bit(file.readAll())).captured(1);
                    return !xwayland.isEmpty() || m_compositor.state() != QProcess::Running;
                },
                20000)
                && m_compositor.state() == QProcess::Running,
            m_compositor.readAll().right(2000).constData());
        // The program and the tools that read it use XWayland. weston starts it at the first
        // client, and its window manager names itself on the root window once it is ready.
        qputenv("DISPLAY", xwayland.toLatin1());
        QVERIFY2(QTest::qWaitFor(
                     [] {
                         return run({QStringLiteral("xprop"), QStringLiteral("-root"),
                                     QStringLiteral("_NET_SUPPORTED")})
                             .contains(QStringLiteral("_NET_WM_STATE"));
                     },
                     20000),
                 "weston's XWayland did not start");
    }

    void cleanupTestCase()
    {
        m_compositor.terminate();
        if (!m_compositor.waitForFinished(5000))
            m_compositor.kill();
    }

    void maximiseButtonMaximisesAndRestores()
    {
        Program program;
        QVERIFY(startAtItsPlace(program));
        const QRect before = program.clientGeometry();
        const QPoint shadow = shadowOf(program);

        // Maximised, and still so once the program has had its chance to undo a resize.
        const auto maximised = [&] {
            return program.clientGeometry().width() > outputSize.width() * 9 / 10
                && program.clientGeometry().height() > outputSize.height() * 8 / 10;
        };
        QVERIFY2(pressMaximiseButton(before, maximised), qPrintable(geometry(program)));
        QVERIFY2(program.titleTicked(2, sizeKeepingMs) && maximised(),
                 qPrintable(geometry(program)));

        // The same button restores it, at its size and place, or where weston 14 puts it (above).
        const auto restored = [&] {
            const QRect now = program.clientGeometry();
            return now.size() == before.size()
                && (now.topLeft() == before.topLeft()
                    || (!shadow.isNull() && now.topLeft() == before.topLeft() - shadow));
        };
        const auto where = [&] {
            return geometry(program)
                + QStringLiteral(", shadow %1,%2").arg(shadow.x()).arg(shadow.y());
        };
        QVERIFY2(pressMaximiseButton(program.clientGeometry(), restored), qPrintable(where()));
        QVERIFY2(program.titleTicked(1, sizeKeepingMs) && restored(), qPrintable(where()));
    }

    void popupsFollowTheWindow_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("just started") << QStringLiteral("started");
        QTest::newRow("moved by its title bar") << QStringLiteral("moved");
        QTest::newRow("maximised then restored") << QStringLiteral("restored");
        QTest::newRow("moved, maximised then restored") << QStringLiteral("moved restored");
    }
    void popupsFollowTheWindow()
    {
        // weston moves its frame without a word to the client, so the toolkit's own idea of the
        // window's place stays where it was: the calendar still opens at the field, and the
        // tooltip still comes when the pointer rests on the picture.
        QFETCH(QString, how);
        Program program;
        QVERIFY(startAtItsPlace(program));
        const QRect started = program.clientGeometry();

        if (how.contains(u"moved")) {
            // Held on the title bar and dragged, in a person's steps, with the Super key held:
            // weston 10 moves a window dragged by its title bar, weston 14 starts no move from this
            // test's drag of a title bar, of any X client's (xmessage's neither), but moves any
            // window dragged with the key held.
            const QPoint from(started.center().x(), started.top() - 14);
            const QPoint by(-260, 310);
            host->xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), number(from.x()),
                           number(from.y())});
            QTest::qWait(hoverMs);
            host->xdotool({QStringLiteral("keydown"), QStringLiteral("super")});
            host->xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
            const int steps = 8;
            for (int step = 1; step <= steps; ++step) {
                const QPoint to = from + by * step / steps;
                host->xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                               number(to.x()), number(to.y())});
            }
            QTest::qWait(hoverMs);
            host->xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
            host->xdotool({QStringLiteral("keyup"), QStringLiteral("super")});
            QVERIFY2(QTest::qWaitFor([&] {
                         return program.clientGeometry().topLeft() == started.topLeft() + by;
                     }),
                     qPrintable(geometry(program)));
        }
        if (how.contains(u"restored")) {
            const QRect before = program.clientGeometry();
            const QPoint shadow = shadowOf(program);
            const auto maximised = [&] {
                return program.clientGeometry().width() > outputSize.width() * 9 / 10;
            };
            QVERIFY2(pressMaximiseButton(before, maximised), qPrintable(geometry(program)));
            QVERIFY2(
                pressMaximiseButton(program.clientGeometry(),
                                    [&] { return program.clientGeometry().size() == designSize; }),
                qPrintable(geometry(program)));
            QVERIFY(program.titleTicked(1, sizeKeepingMs));
            const QPoint now = program.clientGeometry().topLeft();
            QVERIFY2(now == before.topLeft() || now == before.topLeft() - shadow,
                     qPrintable(geometry(program)));
        }
        // Where the window is now, holding still.
        QVERIFY(program.titleTicked(1, sizeKeepingMs));
        const QRect client = program.clientGeometry();
        QCOMPARE(client.size(), designSize);

        // The tooltip, within two seconds of the pointer resting on the picture, beside it.
        const QPoint onPicture = client.topLeft() + QPoint(100, 100);
        for (const QPoint &at : {onPicture - QPoint(10, 10), onPicture})
            host->xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), number(at.x()),
                           number(at.y())});
        QString hint;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         hint = visibleWindow(program, QStringLiteral("Click Down Arrow Calendar"));
                         return !hint.isEmpty();
                     },
                     2000),
                 qPrintable(geometry(program)));
        // At the pointer as XWayland has it, which after weston has moved a window may be a
        // pixel from where it is on the host.
        const QStringList location
            = run({QStringLiteral("xdotool"), QStringLiteral("getmouselocation")}).split(u' ');
        const QPoint pointer(location.value(0).section(u':', 1).toInt(),
                             location.value(1).section(u':', 1).toInt());
        QVERIFY2((pointer - onPicture).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(pointer.x()).arg(pointer.y())));
        const QRect box = Program::windowGeometry(hint);
        QCOMPARE(box.left(), pointer.x());
        QVERIFY2(box.top() > pointer.y() && box.top() <= pointer.y() + 48,
                 "below the pointer's shape");

        // The calendar, opened by the field's arrow, just below the field and never over it.
        const QRect field(client.left() + 3, client.top() + 6, 198, 21);
        const QPoint arrow(field.right() - 6, field.center().y());
        host->xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), number(arrow.x()),
                       number(arrow.y())});
        QTest::qWait(hoverMs);
        host->xdotool({QStringLiteral("click"), QStringLiteral("1")});
        QRect calendar;
        QVERIFY2(QTest::qWaitFor([&] {
                     calendar = popupOf(program);
                     return calendar.height() > 100;
                 }),
                 "no calendar opened");
        QVERIFY2(!calendar.intersects(field) && calendar.top() == field.bottom() + 1
                     && calendar.left() == field.left(),
                 qPrintable(QStringLiteral("calendar at %1,%2, the field at %3,%4")
                                .arg(calendar.x())
                                .arg(calendar.y())
                                .arg(field.x())
                                .arg(field.y())));
        host->xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    }

private:
    // Starts the program and waits until weston shows it at its place, with the pointer in
    // weston's output below it.
    static bool startAtItsPlace(Program &program)
    {
        if (!program.start()) {
            qWarning("%s", qPrintable(program.standardError()));
            return false;
        }
        // weston maps the window in its frame at the screen's top-left corner and then moves the
        // frame to the window's place: the title bar is where the pointer goes only from then on.
        if (!QTest::qWaitFor([&] {
                const QRect client = program.clientGeometry();
                return !program.title().trimmed().isEmpty() && client.size() == designSize
                    && client.topLeft() - westonFrameTopLeft == designPlace;
            })) {
            qWarning("%s", qPrintable(geometry(program)));
            return false;
        }
        // The pointer comes into weston's output from outside it.
        const QRect client = program.clientGeometry();
        host->xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                       number(hostSize.width() - 10), number(hostSize.height() - 10)});
        host->xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                       number(client.center().x()), number(client.bottom() + 40)});
        return true;
    }

    // The program's visible window of that name, if any.
    static QString visibleWindow(const Program &program, const QString &name)
    {
        return run({QStringLiteral("xdotool"), QStringLiteral("search"), QStringLiteral("--all"),
                    QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                    QString::number(program.pid()), QStringLiteral("--name"), name})
            .trimmed();
    }

    // The place of the program's visible drop-down: its shown window that is neither the
    // main window nor the tooltip.
    static QRect popupOf(const Program &program)
    {
        const QStringList windows
            = run({QStringLiteral("xdotool"), QStringLiteral("search"), QStringLiteral("--all"),
                   QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                   QString::number(program.pid()), QStringLiteral("--name"), QStringLiteral(".*")})
                  .split(u'\n', Qt::SkipEmptyParts);
        QRect popup;
        for (const QString &window : windows) {
            if (window.trimmed() == program.window())
                continue;
            const QRect rect = Program::windowGeometry(window.trimmed());
            if (rect.height() > popup.height())
                popup = rect;
        }
        return popup;
    }

    // weston 14, which announces its frame with an invisible shadow around it, now and then puts
    // the restored frame a shadow's width up and to the left, and ignores what a mapped X window
    // asks of its place: weston's own choice, which the program cannot undo. The shadow is read
    // from the frame as it is now (a maximised frame has none); none where weston announces none.
    static QPoint shadowOf(const Program &program)
    {
        const QMargins extents = program.frameExtents();
        return extents.left() > westonFrameTopLeft.x() ? QPoint(
                   extents.left() - westonFrameTopLeft.x(), extents.top() - westonFrameTopLeft.y())
                                                       : QPoint();
    }

    // Presses the maximise button of weston's own frame, to the left of the close button at the
    // right of its title bar, and waits for the result.
    static bool pressMaximiseButton(const QRect &client, const std::function<bool()> &done)
    {
        const QPoint button(client.right() - 43, client.top() - 14);
        // Over the title bar, then over the button, with a person's pause at each: input, not a
        // wait for a result.
        for (const QPoint &at : {QPoint(client.center().x(), button.y()), button}) {
            host->xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), number(at.x()),
                           number(at.y())});
            QTest::qWait(hoverMs);
        }
        host->xdotool({QStringLiteral("click"), QStringLiteral("1")});
        return QTest::qWaitFor(done, 5000);
    }

    static QString geometry(const Program &program)
    {
        const QRect client = program.clientGeometry();
        return QStringLiteral("client %1 x %2 at %3,%4")
            .arg(client.width())
            .arg(client.height())
            .arg(client.x())
            .arg(client.y());
    }

    RuntimeDir m_runtime;
    QProcess m_compositor;
};

int main(int argc, char **argv)
{
    const BareXServer server(hostSize);
    if (!server.isRunning())
        qFatal("Xvfb did not start");
    host = &server;
    QApplication app(argc, argv);
    TestWestonXWayland test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_westonxwayland.moc"
