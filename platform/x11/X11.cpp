// SPDX-License-Identifier: MIT
#include "X11.h"
#include "XcbSupport.h"

#include <QGuiApplication>
#include <QScopeGuard>
#include <QScreen>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

namespace platform::x11 {

namespace {

// Joins the toolkit's X connection with one opened earlier by this code. Before the application
// object exists, the choice of display leads to the startup connection, whose screen is searched
// for a visual to put into the arguments. Later calls use the toolkit's connection to set window
// properties, send configure requests, and read the pointer, its shape and its size. They do
// nothing or report no result without that connection, except that the cursor size falls back to
// the density and grabbed work still runs. The startup connection and the added arguments are
// static and outlive the calls that make them.
xcb_connection_t *connection()
{
    const auto *x11
        = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// At depth 8 even a TrueColor visual is refused, and so is a 24-bit visual of another class.
bool paintable(const xcb_visualtype_t &visual, uint8_t depth)
{
    return visual._class == XCB_VISUAL_CLASS_TRUE_COLOR && depth >= 15;
}

// Deeper is better up to 24 bits; 32 bits carry an alpha channel the window does not need.
int preference(uint8_t depth)
{
    // The ranks are not depths: 24 gives 100 and 32 gives 50, so 32 still beats 30, 16 and 15.
    return depth == 24 ? 100 : depth == 32 ? 50 : depth;
}

} // namespace

// Waits for the server's answer, so each call costs a round trip. The false argument has the
// server create an unknown name, which leaves XCB_ATOM_NONE to mean that the request failed.
xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    const auto cookie = xcb_intern_atom(connection, false, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

// Has two kinds of nothing: no value means that the program will not run on X, while a null
// pointer inside the value means that no display was named. Callers must test the optional before
// the pointer.
std::optional<const char *> displayToOpen(int argc, char **argv)
{
    const char *display = std::getenv("DISPLAY");
    QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // An option counts just when a value follows it, hence the bound of i + 1. The last one given
    // wins, and either overrides its environment variable.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-display") == 0)
            display = argv[i + 1];
        else if (std::strcmp(argv[i], "-platform") == 0)
            platform = argv[i + 1];
    }
    // The prefix test also accepts a platform with options after a colon, such as
    // "xcb:name=value". An empty setting is taken to mean X.
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return std::nullopt;
    return display;
}

// The result is not null even when connecting failed, so callers test it with
// xcb_connection_has_error. A failed connection is kept as well and returned again for the same
// name.
xcb_connection_t *startupConnection(const char *display, int *screenNumber)
{
    // One display for the life of the program; a different name, asked for in a test, gets a
    // connection of its own.
    static std::string name;
    static xcb_connection_t *connection = nullptr;
    static int screen = 0;
    // A null name and an empty one are stored alike, so switching between them opens no second
    // connection.
    const std::string asked = display ? display : "";
    if (!connection || asked != name) {
        name = asked;
        screen = 0;
        connection = xcb_connect(display, &screen);
    }
    // The screen is stored beside the connection, so a repeated call reports the same number
    // without connecting again.
    if (screenNumber)
        *screenNumber = screen;
    return connection;
}

void setIconName(QWindow *window, const QString &name)
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return;
    const auto id = xcb_window_t(window->winId());
    const QByteArray utf8 = name.toUtf8();
    const QByteArray latin1 = name.toLatin1();
    // The atoms are interned while the arguments are evaluated, so their round trips are over
    // before the property request is queued.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, internAtom(c, "_NET_WM_ICON_NAME"),
                        internAtom(c, "UTF8_STRING"), 8, uint32_t(utf8.size()), utf8.constData());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_ICON_NAME, XCB_ATOM_STRING, 8,
                        uint32_t(latin1.size()), latin1.constData());
    xcb_flush(c);
}

// An empty name leaves the properties as they are; it does not remove them.
void setDesktopFileName(QWindow *window, const QString &name)
{
    xcb_connection_t *c = connection();
    if (!c || !window || name.isEmpty())
        return;
    const auto id = xcb_window_t(window->winId());
    const QByteArray utf8 = name.toUtf8();
    // The same UTF-8 name goes under both properties, as different desktops look for different
    // ones.
    for (const char *property : {"_KDE_NET_WM_DESKTOP_FILE", "_GTK_APPLICATION_ID"})
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, internAtom(c, property),
                            internAtom(c, "UTF8_STRING"), 8, uint32_t(utf8.size()),
                            utf8.constData());
    xcb_flush(c);
}

namespace {

// A configure request that carries only the two values the mask names.
bool requestConfigure(QWindow *window, uint16_t mask, int first, int second)
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return false;
    // Values follow the mask's bits from the lowest up, so the callers pass width before height
    // and x before y. Swapping them would swap their meaning without any error.
    const uint32_t values[] = {uint32_t(first), uint32_t(second)};
    xcb_configure_window(c, xcb_window_t(window->winId()), mask, values);
    xcb_flush(c);
    return true;
}

} // namespace

bool requestClientSize(QWindow *window, const QSize &size)
{
    return requestConfigure(window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                            size.width(), size.height());
}

bool requestFramePosition(QWindow *window, const QPoint &outerTopLeft)
{
    return requestConfigure(window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, outerTopLeft.x(),
                            outerTopLeft.y());
}

bool pointerButtonDown()
{
    xcb_connection_t *c = connection();
    if (!c)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_query_pointer_reply_t *reply
        = xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr);
    if (!reply)
        return false;
    const bool down = reply->mask
        & (XCB_KEY_BUT_MASK_BUTTON_1 | XCB_KEY_BUT_MASK_BUTTON_2 | XCB_KEY_BUT_MASK_BUTTON_3
           | XCB_KEY_BUT_MASK_BUTTON_4 | XCB_KEY_BUT_MASK_BUTTON_5);
    std::free(reply);
    return down;
}

// The grab is queued ahead of whatever the work sends on this connection, so the server handles it
// first. Other clients' requests wait until the release, so the work should be short and must not
// wait for another client.
void withServerGrabbed(const std::function<void()> &work)
{
    xcb_connection_t *c = connection();
    if (c)
        xcb_grab_server(c);
    // Let go of the server whatever the work does: a grab left behind would freeze the desktop.
    const auto release = qScopeGuard([c] {
        // Runs on a normal return and when an exception unwinds. The flush matters, as an ungrab
        // left in the buffer would keep the server held.
        if (c) {
            xcb_ungrab_server(c);
            xcb_flush(c);
        }
    });
    work();
}

void clearTitle(QWindow *window)
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return;
    const auto id = xcb_window_t(window->winId());
    // Replacing with zero bytes leaves the property present but empty, which differs from deleting
    // it. Both titles are emptied, so a reader that falls back to the older one finds no stale
    // text.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, internAtom(c, "_NET_WM_NAME"),
                        internAtom(c, "UTF8_STRING"), 8, 0, nullptr);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0,
                        nullptr);
    xcb_flush(c);
}

std::optional<int> pointerShapeBottom()
{
    xcb_connection_t *c = connection();
    if (!c)
        return std::nullopt;
    // The toolkit has already negotiated the XFixes version on this connection.
    const auto cookie = xcb_xfixes_get_cursor_image(c);
    xcb_xfixes_get_cursor_image_reply_t *reply
        = xcb_xfixes_get_cursor_image_reply(c, cookie, nullptr);
    if (!reply)
        return std::nullopt;
    const uint32_t *pixels = xcb_xfixes_get_cursor_image_cursor_image(reply);
    std::optional<int> bottom;
    // The outer condition ends the search once a row has given a result; the break leaves just the
    // inner loop.
    for (int y = reply->height - 1; y >= 0 && !bottom; --y)
        for (int x = 0; x < reply->width; ++x)
            if (pixels[y * reply->width + x] >> 24) {
                // The result is relative to the hot spot and can be negative: a lowest visible row
                // of 5 with the hot spot in row 10 gives 5 + 1 - 10 = -4.
                bottom = y + 1 - reply->yhot;
                break;
            }
    std::free(reply);
    return bottom;
}

QString choosePaintableVisual(int &argc, char **&argv)
{
    const std::optional<const char *> chosen = displayToOpen(argc, argv);
    // On another platform there is no X display to examine, so the arguments stay as they were and
    // no complaint is made.
    if (!chosen)
        return {};
    const char *display = *chosen;

    int screenNumber = 0;
    xcb_connection_t *c = startupConnection(display, &screenNumber);
    if (xcb_connection_has_error(c))
        return {}; // lost since it was found; the toolkit reports that

    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    // The screen number counts along the server's list of screens: for display ":0.1" it is 1, so
    // one step is taken.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    const xcb_screen_t *screen = screens.data;
    xcb_visualid_t best = XCB_NONE;
    int bestPreference = -1;
    bool defaultPaintable = false;
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem;
         xcb_depth_next(&depths)) {
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
             xcb_visualtype_next(&visuals)) {
            if (!paintable(*visuals.data, depths.data->depth))
                continue;
            if (visuals.data->visual_id == screen->root_visual)
                defaultPaintable = true;
            // The default visual competes here too, but its rank does not matter: if it can be
            // painted on, the function returns below without using the best one.
            if (preference(depths.data->depth) > bestPreference) {
                best = visuals.data->visual_id;
                bestPreference = preference(depths.data->depth);
            }
        }
    }
    const uint8_t rootDepth = screen->root_depth;
    if (defaultPaintable)
        return {};
    if (best == XCB_NONE)
        return QStringLiteral("the display \"%1\" has %2-bit colour; this program needs a "
                              "TrueColor visual of 15 bits or more")
            .arg(QString::fromLocal8Bit(display))
            .arg(rootDepth);

    // The toolkit keeps the arguments it was given for the life of the program.
    static std::vector<char *> arguments;
    static QByteArray option = "-visual";
    static QByteArray visual;
    visual = "0x" + QByteArray::number(best, 16);
    // The caller's pointers are copied, not their text, so the original strings must stay alive
    // too. The new options go at the end, followed by a null pointer that argc leaves out.
    arguments.assign(argv, argv + argc);
    arguments.push_back(option.data());
    arguments.push_back(visual.data());
    arguments.push_back(nullptr);
    argc += 2;
    argv = arguments.data();
    return {};
}

int cursorSize()
{
    bool ok = false;
    // An unset, unreadable, zero or negative value falls through to the resources.
    const int fromEnvironment = qEnvironmentVariableIntValue("XCURSOR_SIZE", &ok);
    if (ok && fromEnvironment > 0)
        return fromEnvironment;
    if (xcb_connection_t *c = connection()) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        // Resources set for the whole desktop are kept as text on the first screen's root window.
        // The length is in four-byte units, so up to 256 KiB is read.
        const auto cookie = xcb_get_property(c, false, root, XCB_ATOM_RESOURCE_MANAGER,
                                             XCB_ATOM_STRING, 0, 64 * 1024);
        xcb_get_property_reply_t *reply = xcb_get_property_reply(c, cookie, nullptr);
        if (reply) {
            const QByteArray resources(static_cast<const char *>(xcb_get_property_value(reply)),
                                       xcb_get_property_value_length(reply));
            std::free(reply);
            for (const QByteArray &line : resources.split('\n')) {
                if (line.startsWith("Xcursor.size:")) {
                    // Trimming removes the blank or tab after the colon, so "Xcursor.size: 32"
                    // gives 32.
                    const int size = line.mid(13).trimmed().toInt(&ok);
                    if (ok && size > 0)
                        return size;
                }
            }
        }
    }
    const QScreen *screen = qGuiApp ? qGuiApp->primaryScreen() : nullptr;
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    // A point is 1/72 inch: at 144 dots per inch, 16 points make 144 * 16 / 72 = 32 pixels.
    return qRound(dpi * 16 / 72);
}

} // namespace platform::x11
