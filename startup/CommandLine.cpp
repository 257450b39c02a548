// SPDX-License-Identifier: MIT
#include "CommandLine.h"

#include <cstring>

namespace startup {

namespace {

// The toolkit takes "--name" for "-name".
bool isOption(const char *argument, const char *name)
{
    if (argument[0] == '-' && argument[1] == '-')
        ++argument;
    return std::strcmp(argument, name) == 0;
}

// The place in an X geometry, "[=][WIDTHxHEIGHT][{+-}X{+-}Y]": what follows the size, which the
// window's design fixes; null where it names no place.
const char *placeOf(const char *geometry)
{
    return std::strpbrk(geometry, "+-");
}

} // namespace

CommandLine CommandLine::take(int &argc, char **argv)
{
    CommandLine line;
    int kept = argc > 0 ? 1 : 0;
    for (int i = 1; i < argc; ++i) {
        const char *argument = argv[i];
        if (line.information == Information::None && std::strcmp(argument, "--help") == 0)
            line.information = Information::Help;
        else if (line.information == Information::None && std::strcmp(argument, "--version") == 0)
            line.information = Information::Version;

        if (std::strcmp(argument, "-iconic") == 0) {
            line.showRequest = platform::ShowRequest::MinimizedWithoutActivation;
            continue;
        }
        if (std::strcmp(argument, "-maximized") == 0) {
            line.showRequest = platform::ShowRequest::Maximized;
            continue;
        }
        // The window keeps its design's size whatever -geometry asks; the place it asks is the
        // toolkit's to give.
        if (i + 1 < argc
            && (isOption(argument, "-geometry") || isOption(argument, "-qwindowgeometry"))) {
            if (const char *place = placeOf(argv[i + 1])) {
                argv[kept++] = argv[i];
                argv[kept++] = const_cast<char *>(place);
            }
            ++i;
            continue;
        }
        argv[kept++] = argv[i];
        // The value is kept for the toolkit with its option, and never taken for an option itself.
        QByteArray *value = isOption(argument, "-display") ? &line.display
            : isOption(argument, "-platform")              ? &line.platformName
            : isOption(argument, "-name")                  ? &line.resourceName
                                                           : nullptr;
        if (value && i + 1 < argc) {
            *value = argv[i + 1];
            argv[kept++] = argv[++i];
        }
    }
    if (kept < argc)
        argv[kept] = nullptr;
    argc = kept;
    return line;
}

} // namespace startup
