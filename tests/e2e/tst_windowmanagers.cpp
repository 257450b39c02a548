// SPDX-License-Identifier: MIT
// The program under each window manager that Debian brings, used as a person uses it there: the
// place and size, edge drags, maximising and restoring, and the launcher's show requests. One
// window manager a run, named by PROJECT1_WINDOW_MANAGER (openbox when unset).
#include "tests/support/DesktopEntry.h"
#include "tests/support/Program.h"
#include "tests/support/Screen.h"
#include "xsession/Processes.h"
#include "xsession/XSession.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace testsupport;

namespace {

const QPoint designPlace(425, 250);
const QSize designSize(204, 188);
// How long a person rests the pointer before pressing to drag.
constexpr int hoverMs = 200;
// How many times a drag is tried before the window manager is taken to ignore it.
constexpr int dragAttempts = 3;

// What sets a window manager apart, where it matters here.
struct WindowManager
{
    const char *name = "";
    // Moves a window by its 1-pixel border and resizes only by the grips in the handle below it:
    // the window manager's own policy, which the program leaves alone. The test checks that the
    // window then stays where the user moved it, also through a maximise and a restore.
    bool bordersMove = false;
    // Draws an outline while resizing and changes the window only at the release.
    bool outlineResize = false;
    // Draws the icon of the desktop entry that a window names, where it names one, at the left
    // of its title bar instead of the window's own icon.
    bool entryIconInTitleBar = false;
    // Where a corner is grabbed when the frame's border is thinner than a grip.
    enum class Grip { Handle, Beyond } thinBorderGrip = Grip::Handle;
};

// Handle: in the handle below the client, a little inside the corner (openbox, fluxbox).
// Beyond: in the invisible resize border beyond the frame (KWin 6's 1-pixel Breeze frame).
using Grip = WindowManager::Grip;

// The window managers from Debian the program is tested under, each one CTest entry.
const WindowManager windowManagers[] = {
    {"openbox"},
    {"xfwm4"},
    {"fluxbox", true, true},
    {"icewm"},
    {"marco"},
    {"metacity"},
    {"kwin", false, false, true, Grip::Beyond},
    {"mutter"},
};

WindowManager windowManager()
{
    const QString name = qEnvironmentVariable("PROJECT1_WINDOW_MANAGER", QStringLiteral("openbox"));
    for (const WindowManager &row : windowManagers)
        if (name == QLatin1String(row.name))
            return row;
    qFatal("no such window manager: %s", qPrintable(name));
}

// Where an edge lies beyond the client: the outermost pixel of the frame, or, where the frame has
// no border there, a few pixels out, where these window managers keep an invisible resize border.
int edgeOffset(int extent)
{
    return extent > 0 ? extent : 4;
}

// A corner's grip a little inside the frame's outer corner; under a thinner border, the grip in
// the handle below the client or the invisible border beyond the frame, as the window manager
// has it.
int cornerOffset(int extent, Grip grip, int insideHandle)
{
    if (extent >= 3)
        return extent - 2;
    return extent > 0 && grip == Grip::Handle ? insideHandle : 4;
}

QString number(int value)
{
    return QString::number(value);
}

} // namespace

class TestWindowManagers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_wm = windowManager();
        qInfo("window manager: %s", m_wm.name);
    }

    void cleanup() { m_program.reset(); }

    void placedAndSizedAsDesigned()
    {
        QVERIFY(startProgram());
        QCOMPARE(m_program->outerTopLeft(), designPlace);
        QCOMPARE(m_program->clientGeometry().size(), designSize);
        // Maximising stays offered where the window manager names its offers.
        const QString allowed = m_program->property(QStringLiteral("_NET_WM_ALLOWED_ACTIONS"));
        if (!allowed.isEmpty())
            QVERIFY2(allowed.contains(QStringLiteral("_NET_WM_ACTION_MAXIMIZE_HORZ")),
                     qPrintable(allowed));
    }

    void titleBarShowsTheSmiley()
    {
        if (!m_wm.entryIconInTitleBar)
            QSKIP("draws no desktop entry's icon in the title bar");
        // With the desktop entry installed, as for a user who installed the program: the title
        // bar still shows the window's icon, not the entry's application icon.
        QVERIFY(startProgram());
        QString counts;
        QVERIFY2(titleBarShowsSmiley(*m_program, &counts), qPrintable(counts));
    }

    void edgeDragsKeepSizeAndPlace_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QPoint>("by");
        QTest::newRow("right edge") << "right" << QPoint(60, 0);
        QTest::newRow("bottom edge") << "bottom" << QPoint(0, 60);
        QTest::newRow("bottom-right corner") << "corner" << QPoint(60, 60);
        QTest::newRow("left edge") << "left" << QPoint(-60, 0);
        QTest::newRow("title bar") << "title" << QPoint(60, 40);
    }
    void edgeDragsKeepSizeAndPlace()
    {
        QFETCH(QString, where);
        QFETCH(QPoint, by);
        QVERIFY(startProgram());
        const QRect client = m_program->clientGeometry();
        const QMargins frame = m_program->frameExtents();
        QPoint from;
        if (where == u"right")
            from = QPoint(client.right() + edgeOffset(frame.right()), client.center().y());
        else if (where == u"bottom")
            from = QPoint(client.center().x(), client.bottom() + edgeOffset(frame.bottom()));
        else if (where == u"left")
            from = QPoint(client.left() - edgeOffset(frame.left()), client.center().y());
        else if (where == u"corner")
            from = QPoint(
                client.right() + cornerOffset(frame.right(), m_wm.thinBorderGrip, -2),
                client.bottom()
                    + cornerOffset(frame.bottom(), m_wm.thinBorderGrip, frame.bottom() - 1));
        else // between the icon at the left and the buttons, of which icewm has many
            from = QPoint(client.left() + client.width() * 3 / 8, client.top() - frame.top() / 2);
        // A title bar moves the window, and so does a 1-pixel border under fluxbox: the user's
        // own move, which stays. Anything else resizes, and the resize is undone.
        const bool moves = where == u"title" || (m_wm.bordersMove && where != u"corner");

        // Each step once the pointer is there.
        const auto moveTo = [&](const QPoint &to) {
            m_program->xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                number(to.x()), number(to.y())});
        };
        // The window manager really is moving or resizing the window; an outline resize shows
        // in the window only at the release.
        const bool outline = m_wm.outlineResize && !moves;
        bool changing = false;
        // A press the window manager did not take for a drag (a busy mutter misses the pointer's
        // rest now and then) is tried again, as a person would.
        for (int attempt = 1; attempt <= dragAttempts && !changing; ++attempt) {
            moveTo(from);
            // A person's pause before pressing, which is input rather than a wait for a result:
            // mutter takes a press on its frame for a drag only once the pointer has rested there
            // a moment, and nothing it shows tells when that moment is over.
            QTest::qWait(hoverMs);
            m_program->xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
            const int steps = 6;
            for (int step = 1; step <= steps; ++step)
                moveTo(from + by * step / steps);
            changing = !outline
                && QTest::qWaitFor(
                    [&] {
                        return moves ? m_program->outerTopLeft() != designPlace
                                     : m_program->clientGeometry().size() != designSize;
                    },
                    2000);
            m_program->xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
            // There, until the program undoes it.
            if (outline)
                changing = QTest::qWaitFor(
                    [&] { return m_program->clientGeometry().size() != designSize; }, 1000);
            if (!changing)
                QVERIFY(QTest::qWaitFor([] { return !pointerIsHeld(); }, 2000));
        }

        if (moves) {
            QVERIFY2(changing, "the drag moved nothing");
            // Where the move ends, once the window manager has dealt with the release, the
            // window stays, at its size.
            QVERIFY(QTest::qWaitFor([] { return !pointerIsHeld(); }, 2000));
            QPoint moved;
            QVERIFY(restingPlace(moved));
            QVERIFY(restoredAt(moved));
            // The new place is the one a restore brings back, once the program has taken the
            // maximise in.
            m_program->setMaximized(true);
            QVERIFY(staysMaximized(1, sizeKeepingMs));
            m_program->setMaximized(false);
            QVERIFY(restoredAt(moved));
            return;
        }
        // The size is undone and the place kept, and it stays so: nothing the program asked for
        // grows or moves the window afterwards.
        QVERIFY(restoredAt(designPlace));
        QVERIFY2(changing, "the drag resized nothing");
    }

    void maximisedThenRestored()
    {
        QVERIFY(startProgram());
        QVERIFY(maximizedAndStaying());
        m_program->setMaximized(false);
        QVERIFY(restoredInPlace());
    }

    void startedMaximizedThenRestored()
    {
        QVERIFY(startProgram({QStringLiteral("-maximized")}, false));
        QVERIFY(staysMaximized());
        m_program->setMaximized(false);
        QVERIFY(restoredInPlace());
    }

    void startedIconic()
    {
        QVERIFY(startProgram({QStringLiteral("-iconic")}, false));
        // Mutter 48 may manage the window as normal first and take the initial state a moment on.
        QTRY_COMPARE_WITH_TIMEOUT(m_program->wmState(), QStringLiteral("Iconic"), 5000);
        m_program->xdotool(
            {QStringLiteral("windowactivate"), QStringLiteral("--sync"), m_program->window()});
        QTRY_VERIFY_WITH_TIMEOUT(m_program->wmState() == QStringLiteral("Normal"), 5000);
        QVERIFY(restoredInPlace());
    }

private:
    bool startProgram(const QStringList &arguments = {}, bool waitForPlace = true)
    {
        m_program = std::make_unique<Program>(arguments);
        if (!m_program->start())
            return false;
        // The window is up once the clock has written its title and the frame is in place.
        return QTest::qWaitFor([&] { return !m_program->title().trimmed().isEmpty(); })
            && (!waitForPlace || QTest::qWaitFor([&] {
                   return m_program->outerTopLeft() == designPlace
                       && m_program->clientGeometry().size() == designSize;
               }));
    }

    bool maximizedAndStaying() const
    {
        m_program->setMaximized(true);
        return staysMaximized();
    }

    // Maximised at the work area's size, and still so after the title ticks given, those seen
    // that long after: by default a second later, when the program's size-keeping has long had
    // its chance to undo it.
    bool staysMaximized(int ticks = 2, int notBeforeMs = 0) const
    {
        const auto filling = [&] {
            return m_program->isMaximized() && m_program->fillsTheWorkArea();
        };
        if (!QTest::qWaitFor(filling, 5000) || !m_program->titleTicked(ticks, notBeforeMs)
            || !filling()) {
            warnGeometry("maximised");
            return false;
        }
        return true;
    }

    // Where the window rests: the same place before and after a title tick. Mutter 48 may still
    // be moving a window a moment after the release of its drag.
    bool restingPlace(QPoint &place) const
    {
        return QTest::qWaitFor([&] {
            place = m_program->outerTopLeft();
            return m_program->titleTicked(1) && m_program->outerTopLeft() == place;
        });
    }

    // Back at the design size and place, and staying there: at the first title tick once the
    // program's size-keeping has had its chance, nothing it asked for has grown or moved it.
    bool restoredInPlace() const { return restoredAt(designPlace); }
    bool restoredAt(const QPoint &place) const
    {
        const auto inPlace = [&] {
            return !m_program->isMaximized() && m_program->clientGeometry().size() == designSize
                && m_program->outerTopLeft() == place;
        };
        if (!QTest::qWaitFor(inPlace) || !m_program->titleTicked(1, sizeKeepingMs) || !inPlace()) {
            warnGeometry("restored");
            return false;
        }
        return true;
    }

    void warnGeometry(const char *expected) const
    {
        const QRect client = m_program->clientGeometry();
        const QRect area = Program::workArea();
        qWarning("not %s: client at %d,%d, %d x %d; outer corner at %d,%d; work area %d,%d, "
                 "%d x %d; state %s",
                 expected, client.x(), client.y(), client.width(), client.height(),
                 m_program->outerTopLeft().x(), m_program->outerTopLeft().y(), area.x(), area.y(),
                 area.width(), area.height(),
                 qPrintable(m_program->property(QStringLiteral("_NET_WM_STATE"))));
    }

    WindowManager m_wm;
    std::unique_ptr<Program> m_program;
};

int main(int argc, char **argv)
{
    // The program's desktop entry is installed where the desktops look for it.
    QTemporaryDir dataHome;
    if (!testsupport::installDesktopEntry(dataHome.path()))
        qFatal("the desktop entry could not be installed");
    qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    // And listed in an applications menu, where KWin finds it through the window's WM_CLASS.
    QTemporaryDir configFolder;
    if (!testsupport::installApplicationsMenu(configFolder.path()))
        qFatal("the applications menu could not be installed");
    const QString systemFolders
        = qEnvironmentVariable("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    qputenv("XDG_CONFIG_DIRS", (configFolder.path() + u':' + systemFolders).toLocal8Bit());
    testsupport::XSession::Options options;
    options.windowManager = QString::fromLatin1(windowManager().name);
    testsupport::XSession session(options);
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    TestWindowManagers test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowmanagers.moc"
