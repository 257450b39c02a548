// SPDX-License-Identifier: MIT
// Starts a program and says how many milliseconds passed until it had a window titled with fifteen
// spaces and a time (with --any-title, any title) whose centre is painted (not the black of the
// empty screen), and how many nanoseconds of CPU it had used by then: first all its threads, those
// that had ended included, then only those still running. With --cpu N the program runs on that
// one processor alone: probe [--any-title] [--cpu N] DISPLAY PROGRAM [ARGS...]
#include "XcbAtom.h"

#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <regex>
#include <sched.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Starts the program in a forked child, then asks the X server about its windows, pausing a
// millisecond between rounds, until one passes painted or 20 seconds have gone by. painted matches
// a window to the child by process id, then checks its title, its visibility and one pixel, so a
// window of another program costs a single request. On success the clock is read first and the CPU
// account next, while the child has not yet been reaped; only then is it ended and the result
// printed.
bool anyTitle = false;

bool titledWithTime(const char *text, int length)
{
    if (anyTitle)
        return length > 0;
    // Fifteen spaces, then hours, minutes and seconds with any separator and any AM/PM text.
    static const std::regex pattern(R"(^ {15}.*\d\D\d\d\D\d\d.*$)");
    // Property bytes carry no closing null, so the length bounds the copy. After the spaces
    // "9:05:07" matches as well as "09:05:07", but "9:5:7" does not: minutes and seconds need two
    // digits.
    return std::regex_match(std::string(text, std::size_t(length)), pattern);
}

// CPU time of the process's threads still running, from the scheduler's own account; a thread
// that has ended is no longer listed.
long long liveCpuNanoseconds(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    long long total = 0;
    if (DIR *dir = opendir(tasks.c_str())) {
        while (dirent *entry = readdir(dir)) {
            if (entry->d_name[0] == '.')
                continue;
            std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
            long long onCpu = 0;
            if (stat >> onCpu)
                total += onCpu;
        }
        closedir(dir);
    }
    return total;
}

bool painted(xcb_connection_t *c, xcb_window_t window, xcb_atom_t pidAtom, xcb_atom_t nameAtom,
             pid_t pid)
{
    // A window without the property gives an empty value, so the length is checked before the id
    // is read.
    auto *pidReply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    const bool ours = pidReply && xcb_get_property_value_length(pidReply) == 4
        && *static_cast<uint32_t *>(xcb_get_property_value(pidReply)) == uint32_t(pid);
    std::free(pidReply);
    if (!ours)
        return false;
    // The length is counted in 32-bit units: 64 of them allow 256 bytes of title.
    auto *nameReply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, nameAtom, XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr);
    const bool titled = nameReply
        && titledWithTime(static_cast<const char *>(xcb_get_property_value(nameReply)),
                          xcb_get_property_value_length(nameReply));
    std::free(nameReply);
    auto *attributes
        = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    // The server refuses to read the image of a window that is not viewable, so this comes before
    // the pixel.
    if (!titled || !viewable)
        return false;
    auto *geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    if (!geometry)
        return false;
    // The centre in the window's own coordinates: 204 x 188 gives 102, 94.
    const int16_t x = int16_t(geometry->width / 2), y = int16_t(geometry->height / 2);
    std::free(geometry);
    auto *image = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, x, y, 1, 1, ~0u), nullptr);
    bool coloured = false;
    if (image) {
        const uint8_t *data = xcb_get_image_data(image);
        // In a 32-bit pixel the fourth byte is padding or alpha and could be set on black, so it
        // is left out.
        coloured = (data[0] | data[1] | data[2]) != 0;
        std::free(image);
    }
    return coloured;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--any-title") == 0) {
        anyTitle = true;
        --argc;
        ++argv;
    }
    int cpuOnly = -1;
    if (argc > 2 && std::strcmp(argv[1], "--cpu") == 0) {
        cpuOnly = std::atoi(argv[2]);
        argc -= 2;
        argv += 2;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: probe [--any-title] [--cpu N] DISPLAY PROGRAM [ARGS...]\n");
        return 2;
    }
    xcb_connection_t *c = xcb_connect(argv[1], nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t pidAtom = internAtom(c, "_NET_WM_PID");
    const xcb_atom_t nameAtom = internAtom(c, anyTitle ? "WM_NAME" : "_NET_WM_NAME");
    setenv("DISPLAY", argv[1], 1);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (cpuOnly >= 0) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpuOnly, &one);
            if (sched_setaffinity(0, sizeof one, &one) != 0)
                _exit(126);
        }
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    double elapsed = -1;
    long long liveCpu = 0;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(20) && elapsed < 0) {
        // Top-level windows, and those a window manager has put into frames.
        std::vector<xcb_window_t> windows;
        if (auto *tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr)) {
            const xcb_window_t *children = xcb_query_tree_children(tree);
            for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
                windows.push_back(children[i]);
                if (auto *frame
                    = xcb_query_tree_reply(c, xcb_query_tree(c, children[i]), nullptr)) {
                    const xcb_window_t *inner = xcb_query_tree_children(frame);
                    windows.insert(windows.end(), inner,
                                   inner + xcb_query_tree_children_length(frame));
                    std::free(frame);
                }
            }
            std::free(tree);
        }
        for (const xcb_window_t window : windows) {
            if (painted(c, window, pidAtom, nameAtom, pid)) {
                const auto now = std::chrono::steady_clock::now();
                liveCpu = liveCpuNanoseconds(pid);
                elapsed = std::chrono::duration<double, std::milli>(now - start).count();
                break;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Killed at once, so that the account of all its threads, taken as it ends, holds no more than
    // the moment it took to die; the ended threads are in it too.
    kill(pid, SIGKILL);
    rusage usage{};
    wait4(pid, nullptr, 0, &usage);
    xcb_disconnect(c);
    if (elapsed < 0)
        return 1;
    const auto nanoseconds = [](const timeval &t) {
        return (long long)t.tv_sec * 1000000000 + (long long)t.tv_usec * 1000;
    };
    std::printf("%.2f %lld %lld\n", elapsed,
                nanoseconds(usage.ru_utime) + nanoseconds(usage.ru_stime), liveCpu);
    return 0;
}
