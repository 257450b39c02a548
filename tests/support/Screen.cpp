// SPDX-License-Identifier: MIT
#include "Screen.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <cstdlib>
#include <xcb/xcb.h>

namespace testsupport {

QImage grabScreen()
{
    // One fixed format whatever the screen's depth, so that two shots can be compared with ==.
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
        QImage::Format_RGB32);
}

QRect boundsOfNot(const QImage &image, const QRect &area, const QColor &background)
{
    // Alpha is forced to opaque here and on each pixel, so that only the colour counts.
    const QRgb bg = background.rgb() | 0xFF000000;
    // The edges start inside out, so that the first differing pixel sets all four. For a 10 by 10
    // area at 0,0 they start at left 10, top 10, right -1, bottom -1; left so, they make an empty
    // rectangle.
    int left = area.right() + 1, top = area.bottom() + 1, right = area.left() - 1,
        bottom = area.top() - 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) | 0xFF000000) != bg) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QRect boundsOf(const QImage &image, const QColor &color)
{
    const QRgb wanted = color.rgb() | 0xFF000000;
    // Uniting a null rectangle with a pixel's gives the pixel's, so the first match starts the
    // bounds.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) | 0xFF000000) == wanted)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

bool allPixels(const QImage &image, const QRect &rect, const QColor &color)
{
    const QRgb wanted = color.rgb() | 0xFF000000;
    // An empty rectangle has no pixel to differ, so it passes.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if ((image.pixel(x, y) | 0xFF000000) != wanted)
                return false;
    return true;
}

bool holdsStill(const QRect &area, QImage *shot, const std::function<bool(const QImage &)> &wanted,
                int timeoutMs)
{
    // Null before the first look, so an area with pixels needs at least two equal looks.
    QImage last;
    return QTest::qWaitFor(
        [&] {
            *shot = grabScreen().copy(area);
            // The condition is asked only of a picture that has held still; without one, stillness
            // is enough.
            const bool still = *shot == last && (!wanted || wanted(*shot));
            last = *shot;
            return still;
        },
        timeoutMs);
}

bool pointerIsHeld()
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    bool held = false;
    if (!xcb_connection_has_error(c)) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_grab_pointer_reply_t *reply = xcb_grab_pointer_reply(
            c,
            xcb_grab_pointer(c, false, root, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE,
                             XCB_NONE, XCB_CURRENT_TIME),
            nullptr);
        // Only a refusal because of another client's grab counts; no reply, or another status,
        // reads as not held.
        held = reply && reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
        std::free(reply);
        xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
        xcb_flush(c);
    }
    // Also needed after a failed connection, whose object must still be freed.
    xcb_disconnect(c);
    return held;
}

} // namespace testsupport
