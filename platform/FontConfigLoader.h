// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <thread>

namespace platform {

// Reads the font configuration (fontconfig's, which the toolkit looks every font up in) on a
// thread of its own while the rest of start-up goes on, so that the first font lookup finds it
// read. Started on request; joined by join() or, on any way out, by the destructor.
class FontConfigLoader
{
public:
    // Loads fontconfig's default configuration, the one the toolkit then uses.
    FontConfigLoader();
    // Runs the given work instead.
    explicit FontConfigLoader(std::function<void()> load);
    ~FontConfigLoader();

    FontConfigLoader(const FontConfigLoader &) = delete;
    FontConfigLoader &operator=(const FontConfigLoader &) = delete;

    // Starts the work, once; where no thread can be started, does it here and now.
    void start();
    // Waits for the work started; after it, the configuration is read.
    void join();
    bool started() const { return m_started; }

private:
    std::function<void()> m_load;
    std::thread m_thread;
    bool m_started = false;
};

} // namespace platform
