// SPDX-License-Identifier: MIT
#include "Window.h"

#include "Atoms.h"
#include "Connection.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QStringEncoder>
#include <QVarLengthArray>
#include <QWindow>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <xcb/xcb_ewmh.h>

#include <algorithm>
#include <cstdlib>

namespace platform::x11 {

void setIconName(QWindow *window, const QString &name)
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return;
    const Atoms &atom = atoms(c);
    const auto id = xcb_window_t(window->winId());
    const QByteArray utf8 = name.toUtf8();
    const QByteArray latin1 = name.toLatin1();
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atom.netWmIconName, atom.utf8String, 8,
                        uint32_t(utf8.size()), utf8.constData());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_ICON_NAME, XCB_ATOM_STRING, 8,
                        uint32_t(latin1.size()), latin1.constData());
    xcb_flush(c);
}

void setWindowClass(QWindow *window, const QString &instance, const QString &windowClass)
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return;
    // Two strings, each ending in a NUL, of type STRING.
    const QByteArray value = instance.toLatin1() + '\0' + windowClass.toLatin1() + '\0';
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), XCB_ATOM_WM_CLASS,
                        XCB_ATOM_STRING, 8, uint32_t(value.size()), value.constData());
    xcb_flush(c);
}

QString windowInstance(QWindow *window)
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return {};
    // Far more than any instance name takes; the class that follows it is not needed.
    constexpr uint32_t longestWords = 64;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        c,
        xcb_get_property(c, 0, xcb_window_t(window->winId()), XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0,
                         longestWords),
        nullptr);
    QString instance;
    if (reply) {
        const auto *value = static_cast<const char *>(xcb_get_property_value(reply));
        const int length = xcb_get_property_value_length(reply);
        instance = QString::fromLatin1(value, qsizetype(qstrnlen(value, uint(length))));
        std::free(reply);
    }
    return instance;
}

void removeDesktopEntryName(QWindow *window)
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return;
    const Atoms &atom = atoms(c);
    const auto id = xcb_window_t(window->winId());
    for (const xcb_atom_t name : {atom.kdeNetWmDesktopFile, atom.gtkApplicationId})
        if (name != XCB_ATOM_NONE)
            xcb_delete_property(c, id, name);
    xcb_flush(c);
}

namespace {

// The clock's titles fit these without touching the heap; longer ones take it.
using Latin1Text = QVarLengthArray<char, 128>;
using Utf8Text = QVarLengthArray<char, 256>;

bool toLatin1(QStringView title, Latin1Text &latin1)
{
    latin1.resize(title.size());
    for (qsizetype i = 0; i < title.size(); ++i) {
        const char16_t u = title.at(i).unicode();
        if (u > 0xff)
            return false;
        latin1[i] = char(u);
    }
    return true;
}

// WM_NAME of a title beyond Latin-1: the compound text that Xlib makes of it, as the toolkit
// writes it; where Xlib cannot, the UTF-8 text itself.
void writeWmNameBeyondLatin1(xcb_connection_t *c, xcb_window_t id, const Atoms &atom,
                             Utf8Text &nulTerminatedUtf8)
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display *display = x11 ? x11->display() : nullptr;
    char *list[] = {nulTerminatedUtf8.data()};
    XTextProperty text = {};
    if (display
        && Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &text) >= Success) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME,
                            xcb_atom_t(text.encoding), uint8_t(text.format), uint32_t(text.nitems),
                            text.value);
        XFree(text.value);
        return;
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, atom.utf8String, 8,
                        uint32_t(nulTerminatedUtf8.size() - 1), nulTerminatedUtf8.constData());
}

} // namespace

bool setTitle(QWindow *window, QStringView title)
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return false;
    const Atoms &atom = atoms(c);
    const auto id = xcb_window_t(window->winId());
    QStringEncoder encoder(QStringEncoder::Utf8);
    Utf8Text utf8(encoder.requiredSpace(title.size()) + 1);
    char *end = encoder.appendToBuffer(utf8.data(), title);
    *end = '\0';
    utf8.resize(end - utf8.data() + 1);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atom.netWmName, atom.utf8String, 8,
                        uint32_t(utf8.size() - 1), utf8.constData());
    // WM_NAME is text as ICCCM has it: STRING, which is Latin-1, where the title allows.
    if (Latin1Text latin1; toLatin1(title, latin1))
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            uint32_t(latin1.size()), latin1.constData());
    else
        writeWmNameBeyondLatin1(c, id, atom, utf8);
    xcb_flush(c);
    return true;
}

namespace {

// A configure request that carries only the two values the mask names.
bool requestConfigure(QWindow *window, uint16_t mask, int first, int second)
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return false;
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

namespace {

// Sees the X events before the toolkit does, and only looks.
class ReparentFilter : public QObject, public QAbstractNativeEventFilter
{
public:
    ReparentFilter(xcb_window_t window, QObject *context, std::function<void()> reparented)
        : QObject(context)
        , m_window(window)
        , m_reparented(std::move(reparented))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & ~0x80) != XCB_REPARENT_NOTIFY)
            return false;
        const auto *reparent = reinterpret_cast<const xcb_reparent_notify_event_t *>(event);
        // The first is the window manager taking the window as it is first shown.
        if (reparent->window == m_window && m_parents++ > 0)
            m_reparented();
        return false;
    }

private:
    xcb_window_t m_window;
    std::function<void()> m_reparented;
    int m_parents = 0;
};

} // namespace

void watchReparenting(QWindow *window, QObject *context, std::function<void()> reparented)
{
    if (!connection() || !window)
        return;
    // Removed from the application's filters as it goes, with its context.
    new ReparentFilter(xcb_window_t(window->winId()), context, std::move(reparented));
}

bool isFramed(QWindow *window)
{
    xcb_connection_t *c = connection();
    if (!c || !window || !window->handle())
        return false;
    xcb_query_tree_reply_t *reply
        = xcb_query_tree_reply(c, xcb_query_tree(c, xcb_window_t(window->winId())), nullptr);
    const bool framed = reply && reply->parent != reply->root;
    std::free(reply);
    return framed;
}

namespace {

// The EWMH atoms and requests, from xcb-ewmh, which speaks them; interned at the first use,
// which only a maximised start that did not take makes.
xcb_ewmh_connection_t *ewmhOf(xcb_connection_t *c)
{
    static xcb_ewmh_connection_t ewmh = {};
    static bool interned = false;
    if (!interned)
        interned = xcb_ewmh_init_atoms_replies(&ewmh, xcb_ewmh_init_atoms(c, &ewmh), nullptr);
    return interned ? &ewmh : nullptr;
}

// The toolkit's connection is to the display's first screen.
constexpr int screenNumber = 0;

} // namespace

bool isMaximized(QWindow *window)
{
    xcb_connection_t *c = connection();
    xcb_ewmh_connection_t *ewmh = c ? ewmhOf(c) : nullptr;
    if (!ewmh || !window || !window->handle())
        return false;
    xcb_ewmh_get_atoms_reply_t states;
    if (!xcb_ewmh_get_wm_state_reply(
            ewmh, xcb_ewmh_get_wm_state(ewmh, xcb_window_t(window->winId())), &states, nullptr))
        return false;
    const xcb_atom_t *begin = states.atoms;
    const xcb_atom_t *end = begin + states.atoms_len;
    const bool maximized = std::find(begin, end, ewmh->_NET_WM_STATE_MAXIMIZED_VERT) != end
        && std::find(begin, end, ewmh->_NET_WM_STATE_MAXIMIZED_HORZ) != end;
    xcb_ewmh_get_atoms_reply_wipe(&states);
    return maximized;
}

bool requestMaximize(QWindow *window)
{
    xcb_connection_t *c = connection();
    xcb_ewmh_connection_t *ewmh = c ? ewmhOf(c) : nullptr;
    if (!ewmh || !window || !window->handle())
        return false;
    xcb_ewmh_request_change_wm_state(ewmh, screenNumber, xcb_window_t(window->winId()),
                                     XCB_EWMH_WM_STATE_ADD, ewmh->_NET_WM_STATE_MAXIMIZED_VERT,
                                     ewmh->_NET_WM_STATE_MAXIMIZED_HORZ,
                                     XCB_EWMH_CLIENT_SOURCE_TYPE_NORMAL);
    xcb_flush(c);
    return true;
}

std::optional<QPoint> rootPosition(QWindow *window)
{
    xcb_connection_t *c = connection();
    if (!c || !window || !window->handle())
        return std::nullopt;
    const xcb_window_t id = xcb_window_t(window->winId());
    xcb_get_geometry_reply_t *geometry
        = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    if (!geometry)
        return std::nullopt;
    const xcb_window_t root = geometry->root;
    std::free(geometry);
    xcb_translate_coordinates_reply_t *reply
        = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, root, 0, 0), nullptr);
    if (!reply)
        return std::nullopt;
    const QPoint origin(reply->dst_x, reply->dst_y);
    std::free(reply);
    return origin;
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

} // namespace platform::x11
