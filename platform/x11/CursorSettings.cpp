// SPDX-License-Identifier: MIT
#include "CursorSettings.h"

#include "Connection.h"

#include <QByteArrayList>
#include <QtGlobal>

#include <xcb/xcb.h>

#include <cstdlib>

namespace platform::x11 {

namespace {

// Far beyond any desktop's settings, which take some kilobytes; Xlib parses this much in a blink.
constexpr uint32_t largestParsedBytes = 256 * 1024;

// The database's text, when it is larger than the bound; empty otherwise.
QByteArray hugeResources(xcb_connection_t *c, xcb_window_t root)
{
    xcb_get_property_reply_t *head
        = xcb_get_property_reply(c,
                                 xcb_get_property(c, 0, root, XCB_ATOM_RESOURCE_MANAGER,
                                                  XCB_ATOM_STRING, 0, largestParsedBytes / 4),
                                 nullptr);
    const bool huge = head && head->bytes_after > 0;
    QByteArray text;
    if (huge) {
        text = QByteArray(static_cast<const char *>(xcb_get_property_value(head)),
                          xcb_get_property_value_length(head));
        xcb_get_property_reply_t *rest = xcb_get_property_reply(
            c,
            xcb_get_property(c, 0, root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING,
                             largestParsedBytes / 4, (head->bytes_after + 3) / 4),
            nullptr);
        if (rest)
            text += QByteArray(static_cast<const char *>(xcb_get_property_value(rest)),
                               xcb_get_property_value_length(rest));
        std::free(rest);
    }
    std::free(head);
    return text;
}

// The value of a resource as a plain line gives it ("Xcursor.size: 32"), the last one winning as
// in the database; empty when there is none.
QByteArray plainValue(const QByteArrayList &lines, const QByteArray &name)
{
    QByteArray value;
    for (const QByteArray &line : lines) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith(name) && trimmed.mid(name.size()).trimmed().startsWith(':'))
            value = trimmed.mid(trimmed.indexOf(':') + 1).trimmed();
    }
    return value;
}

} // namespace

QList<std::pair<QByteArray, QByteArray>>
keepCursorSettingsFromHugeResources(const QByteArray &display)
{
    // The connection the other checks before the toolkit share, which is already made: a
    // connection of its own would cost a second set-up with the server.
    int screenNumber = 0;
    xcb_connection_t *c = startupConnection(display, &screenNumber);
    if (xcb_connection_has_error(c))
        return {};
    xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && screen.rem > 0; ++i)
        xcb_screen_next(&screen);
    const QByteArray text = screen.rem > 0 ? hugeResources(c, screen.data->root) : QByteArray();
    const int screenHeight = screen.rem > 0 ? screen.data->height_in_pixels : 0;
    if (text.isEmpty())
        return {};

    const QByteArrayList lines = text.split('\n');
    // Each setting with the value the library gives it when the database has none (Xcursor(3)).
    QByteArray size = plainValue(lines, "Xcursor.size");
    if (size.toInt() <= 0) {
        const int dpi = plainValue(lines, "Xft.dpi").toInt();
        size = QByteArray::number(dpi > 0 ? dpi * 16 / 72 : screenHeight / 48);
    }
    QByteArray theme = plainValue(lines, "Xcursor.theme");
    if (theme.isEmpty())
        theme = "default";
    const struct
    {
        const char *variable;
        QByteArray value;
        const char *absent;
    } settings[] = {
        {"XCURSOR_CORE", plainValue(lines, "Xcursor.core"), "false"},
        {"XCURSOR_ANIM", plainValue(lines, "Xcursor.anim"), "true"},
        {"XCURSOR_SIZE", size, ""},
        {"XCURSOR_THEME", theme, ""},
        {"XCURSOR_THEME_CORE", plainValue(lines, "Xcursor.theme_core"), "false"},
        {"XCURSOR_DITHER", plainValue(lines, "Xcursor.dither"), "threshold"},
    };
    QList<std::pair<QByteArray, QByteArray>> toSet;
    for (const auto &setting : settings) {
        if (!qEnvironmentVariableIsEmpty(setting.variable))
            continue;
        toSet.append({setting.variable,
                      setting.value.isEmpty() ? QByteArray(setting.absent) : setting.value});
    }
    return toSet;
}

} // namespace platform::x11
