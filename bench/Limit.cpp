// SPDX-License-Identifier: MIT
// The limit: the same job done with bare xcb and nothing else, as the physical reference. A navy
// window of the same size with a white field and a picture-sized block, whose title is fifteen
// spaces and the time, written when the second changes, checked every 500 ms.
#include "XcbAtom.h"

#include <xcb/xcb.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

// Sets the window up once, then runs one loop that sleeps in poll until the X connection or a
// timer has something to read. The timer leads to refresh, which writes the title only for a new
// second; an expose event leads to both rectangles being filled again. Requests wait in xcb's
// buffer, so both paths flush what they wrote before the loop sleeps again.
int main()
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t netWmName = internAtom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = internAtom(c, "UTF8_STRING");
    const xcb_atom_t netWmPid = internAtom(c, "_NET_WM_PID");

    const xcb_window_t window = xcb_generate_id(c);
    // The values must stand in the order of their mask bits: back pixel before event mask.
    const uint32_t values[] = {0x000080, XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 425, 250, 204, 188, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    const uint32_t pid = uint32_t(getpid());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, netWmPid, XCB_ATOM_CARDINAL, 32, 1, &pid);
    // The property holds two null-terminated strings, 6 + 6 = 12 bytes. strlen would stop after
    // the first, at 5.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, 12,
                        "limit\0Limit\0");
    const xcb_gcontext_t white = xcb_generate_id(c), picture = xcb_generate_id(c);
    const uint32_t whitePixel = 0xffffff, picturePixel = 0x913864;
    xcb_create_gc(c, white, window, XCB_GC_FOREGROUND, &whitePixel);
    xcb_create_gc(c, picture, window, XCB_GC_FOREGROUND, &picturePixel);

    char title[64];
    long shownSecond = -1;
    const auto refresh = [&] {
        timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        // With two checks a second, about every other call ends here. The starting -1 lets the
        // first call through.
        if (now.tv_sec == shownSecond)
            return;
        shownSecond = now.tv_sec;
        tm local;
        localtime_r(&now.tv_sec, &local);
        const int length = std::snprintf(title, sizeof title, "               %02d:%02d:%02d",
                                         local.tm_hour, local.tm_min, local.tm_sec);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, netWmName, utf8, 8, uint32_t(length),
                            title);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            uint32_t(length), title);
        xcb_flush(c);
    };
    // The title is written before the window is mapped, so it does not appear untitled.
    refresh();
    xcb_map_window(c, window);
    xcb_flush(c);

    const int timer = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
    // Period and first expiry are both half a second; a first expiry of zero would leave the timer
    // disarmed.
    const itimerspec interval = {{0, 500000000}, {0, 500000000}};
    timerfd_settime(timer, 0, &interval, nullptr);
    pollfd fds[] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {timer, POLLIN, 0}};
    for (;;) {
        if (poll(fds, 2, -1) < 0 && errno != EINTR)
            return 1;
        if (fds[1].revents & POLLIN) {
            uint64_t expirations;
            // Reading clears the timer's readiness. Without it poll would return at once on every
            // pass.
            [[maybe_unused]] const ssize_t n = read(timer, &expirations, sizeof expirations);
            refresh();
        }
        // One wake-up can bring several events, so they are taken until xcb returns null.
        while (xcb_generic_event_t *event
               = (fds[0].revents & POLLIN) ? xcb_poll_for_event(c) : nullptr) {
            // The top bit only marks an event sent by another client, so it is masked off before
            // comparing.
            if ((event->response_type & 0x7f) == XCB_EXPOSE) {
                const xcb_rectangle_t field = {3, 6, 198, 21}, block = {7, 27, 189, 152};
                xcb_poly_fill_rectangle(c, window, white, 1, &field);
                xcb_poly_fill_rectangle(c, window, picture, 1, &block);
                xcb_flush(c);
            }
            std::free(event);
        }
        if (xcb_connection_has_error(c))
            return 0;
    }
}
