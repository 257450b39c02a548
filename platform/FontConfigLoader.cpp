// SPDX-License-Identifier: MIT
#include "FontConfigLoader.h"

#include "HelperThreadSignals.h"

#include <fontconfig/fontconfig.h>

#include <system_error>
#include <utility>

namespace platform {

FontConfigLoader::FontConfigLoader()
    // Loads the default configuration and sets it as the current one; the toolkit's own call
    // later finds it loaded and reads nothing again.
    : FontConfigLoader([] { FcInit(); })
{ }

FontConfigLoader::FontConfigLoader(std::function<void()> load)
    : m_load(std::move(load))
{ }

FontConfigLoader::~FontConfigLoader()
{
    join();
}

void FontConfigLoader::start()
{
    if (m_started)
        return;
    m_started = true;
    try {
        // The configuration is read from the home folder too, which may be on a mount that
        // stalls.
        m_thread = std::thread([load = m_load] {
            leaveSignalsToTheWindowsThread();
            load();
        });
    } catch (const std::system_error &) {
        m_load();
    }
}

void FontConfigLoader::join()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace platform
