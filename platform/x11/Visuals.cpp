// SPDX-License-Identifier: MIT
#include "Visuals.h"

#include "Connection.h"

#include <QByteArray>

#include <vector>

namespace platform::x11 {

namespace {

// Picks the visual for the program's windows by walking the depths and visuals of the screen that
// the startup connection names. One pass notes both whether the default visual will do and which
// paintable visual ranks highest. The arguments are changed just when the default will not do and
// another will, so this has to run before the toolkit reads them.
bool paintable(const xcb_visualtype_t &visual, uint8_t depth)
{
    return visual._class == XCB_VISUAL_CLASS_TRUE_COLOR && depth >= 15;
}

// Deeper is better up to 24 bits; 32 bits carry an alpha channel the window does not need.
int preference(uint8_t depth)
{
    // Depth 30 ranks as 30 and so comes after 32, which ranks as 50; depth 16 comes after both.
    return depth == 24 ? 100 : depth == 32 ? 50 : depth;
}

} // namespace

std::optional<int> choosePaintableVisual(const QByteArray &display, int &argc, char **&argv)
{
    int screenNumber = 0;
    xcb_connection_t *c = startupConnection(display, &screenNumber);
    if (xcb_connection_has_error(c))
        return {}; // lost since it was found; the toolkit reports that

    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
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
        return rootDepth;

    // The toolkit keeps the arguments it was given for the life of the program.
    static std::vector<char *> arguments;
    static QByteArray option = "-visual";
    static QByteArray visual;
    visual = "0x" + QByteArray::number(best, 16);
    arguments.assign(argv, argv + argc);
    arguments.push_back(option.data());
    arguments.push_back(visual.data());
    arguments.push_back(nullptr);
    argc += 2;
    argv = arguments.data();
    return {};
}

} // namespace platform::x11
