// SPDX-License-Identifier: MIT
#include "InformationOptions.h"

#include "platform/Translation.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace startup {

namespace {

// The part of the path after its last slash: "/usr/bin/demo" gives "demo", and a path without a
// slash comes back whole. Nothing is copied: the result points into the path or at a literal, so
// it must not be freed and lasts only as long as the path.
const char *programName(const char *path)
{
    // Null is tested first, as a program can be started with no arguments at all, not even its
    // name.
    if (!path || !*path)
        return "Project1";
    const char *slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

void printHelp(const char *name)
{
    const QString help = platform::translated(
        "InformationOptions",
        "Usage: %1 [-iconic | -maximized] [TOOLKIT-OPTION]...\n"
        "Shows the local time in the title bar of a small window, with a date field that\n"
        "opens a month calendar and a picture.\n"
        "\n"
        "  -iconic             start minimised, without taking the focus\n"
        "  -maximized          start maximised\n"
        "  -display DISPLAY    use this X display instead of $DISPLAY\n"
        "  -geometry +X+Y      open the window at this place; its size stays as it is\n"
        "  -name NAME          use this name as the instance in the window's X class\n"
        "  -platform NAME      use this window system of the toolkit: xcb or wayland\n"
        "  --help              show this help and exit\n"
        "  --version           show the version and exit\n"
        "\n"
        "The time is written in the format of the locale in LC_ALL, LC_TIME or LANG, and\n"
        "follows changes to $XDG_CONFIG_HOME/locale.conf (~/.config/locale.conf where\n"
        "XDG_CONFIG_HOME is unset or relative) and /etc/locale.conf.\n"
        "The window scales to the display's density (Xft/DPI, else Xft.dpi, else 96);\n"
        "the toolkit's own scale variables, QT_FONT_DPI among them, are ignored.\n"
        "An X display is used where one can be reached, else a Wayland one.\n"
        "Exit status: 0 once the window is closed, 1 when it cannot be shown.\n"
        "More in the manual page: man %1\n");
    // One arg() call fills both places marked %1, in the usage line and in the manual page's.
    // Written with fputs, the text is not taken for a format.
    std::fputs(help.arg(QString::fromLocal8Bit(name)).toLocal8Bit().constData(), stdout);
}

} // namespace

// Any value but Help, None included, prints the version, so the caller must rule out None first.
// Output is buffered, so a failed write may show only at the flush; ferror also reports one that
// failed earlier.
int answerInformation(CommandLine::Information information, const char *programPath)
{
    const char *name = programName(programPath);
    if (information == CommandLine::Information::Help)
        printHelp(name);
    else
        std::printf("%s %s\n", name, PROJECT1_VERSION);
    // A full disk or a closed pipe is a failure, not an answer.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        // Standard output has just failed, so the message goes to standard error.
        std::fprintf(stderr, "%s: %s\n", name,
                     platform::translated("InformationOptions", "cannot write to standard output")
                         .toLocal8Bit()
                         .constData());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

} // namespace startup
