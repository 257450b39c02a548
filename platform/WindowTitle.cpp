// SPDX-License-Identifier: MIT
#include "WindowTitle.h"

#include "platform/x11/Connection.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace platform {

namespace {

// Longer titles go the toolkit's way; the clock's are a few dozen characters.
constexpr qsizetype longestTitle = 256;

struct TitleAtoms
{
    xcb_atom_t netWmName = XCB_ATOM_NONE;
    xcb_atom_t utf8String = XCB_ATOM_NONE;
};

const TitleAtoms &titleAtoms(xcb_connection_t *c)
{
    // The program has one connection for its life.
    static const TitleAtoms atoms
        = {x11::internAtom(c, "_NET_WM_NAME"), x11::internAtom(c, "UTF8_STRING")};
    return atoms;
}

bool isLatin1(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() > 0xff)
            return false;
    return true;
}

} // namespace

void setWindowTitle(QWidget &window, const QString &title)
{
    const auto *x11
        = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    QWindow *handle = window.windowHandle();
    if (!c || !handle || !window.isWindow() || !window.testAttribute(Qt::WA_WState_Created)
        || title.size() > longestTitle || title.contains(QStringLiteral("[*]"))
        || !isLatin1(title)) {
        window.setWindowTitle(title);
        return;
    }
    const TitleAtoms &atoms = titleAtoms(c);
    if (atoms.netWmName == XCB_ATOM_NONE || atoms.utf8String == XCB_ATOM_NONE) {
        window.setWindowTitle(title);
        return;
    }
    // Latin-1 is the first 256 code points: one byte each as STRING, one or two in UTF-8.
    char latin1[longestTitle];
    char utf8[2 * longestTitle];
    qsizetype utf8Size = 0;
    for (qsizetype i = 0; i < title.size(); ++i) {
        const char16_t u = title.at(i).unicode();
        latin1[i] = char(u);
        if (u < 0x80) {
            utf8[utf8Size++] = char(u);
        } else {
            utf8[utf8Size++] = char(0xc0 | (u >> 6));
            utf8[utf8Size++] = char(0x80 | (u & 0x3f));
        }
    }
    const auto id = xcb_window_t(handle->winId());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atoms.netWmName, atoms.utf8String, 8,
                        uint32_t(utf8Size), utf8);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        uint32_t(title.size()), latin1);
    xcb_flush(c);
    // The toolkit writes a title only for a window it has created, and would write both
    // properties again, one of them through Xlib in a flush of its own. For this moment the window
    // counts as not created, so that the widget takes the title without writing it.
    window.setAttribute(Qt::WA_WState_Created, false);
    window.setWindowTitle(title);
    window.setAttribute(Qt::WA_WState_Created, true);
}

} // namespace platform
