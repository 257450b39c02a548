// SPDX-License-Identifier: MIT
#include "CommandLine.h"

#include <cstring>

namespace startup {

platform::ShowRequest takeShowRequest(int &argc, char **argv)
{
    platform::ShowRequest request = platform::ShowRequest::Normal;
    int kept = argc > 0 ? 1 : 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-iconic") == 0)
            request = platform::ShowRequest::MinimizedWithoutActivation;
        else if (std::strcmp(argv[i], "-maximized") == 0)
            request = platform::ShowRequest::Maximized;
        else
            argv[kept++] = argv[i];
    }
    if (kept < argc)
        argv[kept] = nullptr;
    argc = kept;
    return request;
}

} // namespace startup
