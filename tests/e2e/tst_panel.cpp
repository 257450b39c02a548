// SPDX-License-Identifier: MIT
// The real program on a desktop whose panels reserve strips of the screen: the window's place is
// still measured from the monitor's corner, not from the corner of what the panels leave.
#include "tests/support/Program.h"
#include "xsession/XSession.h"

#include <QApplication>
#include <QTest>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace testsupport;

namespace {

constexpr QSize screenSize(1280, 1024);

// A panel as desktops have them: a dock window that reserves a strip along an edge of the screen
// through _NET_WM_STRUT_PARTIAL (and _NET_WM_STRUT for older window managers). It goes with the
// connection that made it.
class Panel
{
public:
    enum Edge { Left, Top };

    Panel(Edge edge, int thickness)
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const QRect strip = edge == Top ? QRect(0, 0, screenSize.width(), thickness)
                                        : QRect(0, 0, thickness, screenSize.height());
        const xcb_window_t window = xcb_generate_id(m_connection);
        const std::array<uint32_t, 2> values = {screen->white_pixel, screen->white_pixel};
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, screen->root,
                          int16_t(strip.x()), int16_t(strip.y()), uint16_t(strip.width()),
                          uint16_t(strip.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL,
                          values.data());
        const xcb_atom_t dock = atom("_NET_WM_WINDOW_TYPE_DOCK");
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window,
                            atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &dock);
        // left, right, top, bottom; then the start and end of each strip along its edge.
        std::array<uint32_t, 12> strut = {};
        if (edge == Top) {
            strut[2] = uint32_t(thickness);
            strut[9] = uint32_t(screenSize.width() - 1);
        } else {
            strut[0] = uint32_t(thickness);
            strut[5] = uint32_t(screenSize.height() - 1);
        }
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window,
                            atom("_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL, 32,
                            uint32_t(strut.size()), strut.data());
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_STRUT"),
                            XCB_ATOM_CARDINAL, 32, 4, strut.data());
        xcb_map_window(m_connection, window);
        xcb_flush(m_connection);
    }
    ~Panel() { xcb_disconnect(m_connection); }
    Panel(const Panel &) = delete;
    Panel &operator=(const Panel &) = delete;

    bool isUp() const { return !xcb_connection_has_error(m_connection); }

private:
    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    xcb_connection_t *m_connection;
};

} // namespace

class TestPanel : public QObject
{
    Q_OBJECT

private slots:
    void placeIsFromTheMonitorsCorner_data()
    {
        QTest::addColumn<bool>("top");
        QTest::addColumn<bool>("left");
        QTest::newRow("a panel across the top") << true << false;
        QTest::newRow("a panel down the left") << false << true;
        QTest::newRow("panels at the top and at the left") << true << true;
    }
    void placeIsFromTheMonitorsCorner()
    {
        QFETCH(bool, top);
        QFETCH(bool, left);
        constexpr int topThickness = 32;
        constexpr int leftThickness = 48;
        std::unique_ptr<Panel> topPanel;
        std::unique_ptr<Panel> leftPanel;
        if (top)
            topPanel = std::make_unique<Panel>(Panel::Top, topThickness);
        if (left)
            leftPanel = std::make_unique<Panel>(Panel::Left, leftThickness);
        QVERIFY((!topPanel || topPanel->isUp()) && (!leftPanel || leftPanel->isUp()));
        // The window manager takes the strips out of the work area, which it announces.
        const QRect area(QPoint(left ? leftThickness : 0, top ? topThickness : 0),
                         QPoint(screenSize.width() - 1, screenSize.height() - 1));
        QTRY_COMPARE_WITH_TIMEOUT(Program::workArea(), area, 5000);

        Program program;
        QVERIFY(program.start());
        const QPoint design(425, 250);
        QTRY_COMPARE_WITH_TIMEOUT(program.outerTopLeft(), design, 3000);

        // Back there after a maximise, which fills what the panels leave.
        program.setMaximized(true);
        QTRY_VERIFY_WITH_TIMEOUT(program.isMaximized() && program.fillsTheWorkArea(), 3000);
        program.setMaximized(false);
        QTRY_VERIFY_WITH_TIMEOUT(!program.isMaximized(), 3000);
        QTRY_COMPARE_WITH_TIMEOUT(program.outerTopLeft(), design, 3000);
    }
};

XSESSION_TEST_MAIN(TestPanel, 96, screenSize)
#include "tst_panel.moc"
