// SPDX-License-Identifier: MIT
#pragma once

#include "platform/ShowRequest.h"

#include <QByteArray>

namespace startup {

// What the command line asks for, read once before the toolkit starts; nothing else reads it.
// The toolkit's own options that matter before it starts are read as the toolkit reads them: with
// one dash or two, the last one given winning.
struct CommandLine
{
    enum class Information { None, Help, Version };

    // --help or --version, whichever comes first.
    Information information = Information::None;
    // -iconic or -maximized, the last one given.
    platform::ShowRequest showRequest = platform::ShowRequest::Normal;
    // -display, -platform and -name; empty when not given.
    QByteArray display;
    QByteArray platformName;
    QByteArray resourceName;

    // Reads the arguments, and takes -iconic and -maximized out of them, so that the toolkit does
    // not see them, and the size out of -geometry and -qwindowgeometry, leaving the place alone.
    static CommandLine take(int &argc, char **argv);
};

} // namespace startup
