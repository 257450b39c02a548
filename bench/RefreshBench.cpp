// SPDX-License-Identifier: MIT
// One title refresh, measured: refresh_bench changing|same|soak COUNT. Prints the allocations per
// refresh, and for soak the resident size before and after, in KiB. Instruction counts come from
// running it under callgrind.
#include "clock/TimeFormatSettings.h"
#include "clock/TitleClock.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

#include <atomic>
#include <cstdio>
#include <cstdlib>

extern "C" void *__libc_malloc(size_t size);
extern "C" void *__libc_realloc(void *pointer, size_t size);
extern "C" void *__libc_calloc(size_t count, size_t size);

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}
} // namespace

extern "C" void *malloc(size_t size)
{
    if (counting)
        ++allocations;
    return __libc_malloc(size);
}

extern "C" void *realloc(void *pointer, size_t size)
{
    if (counting)
        ++allocations;
    return __libc_realloc(pointer, size);
}

extern "C" void *calloc(size_t count, size_t size)
{
    if (counting)
        ++allocations;
    return __libc_calloc(count, size);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QByteArray mode = argv[1];
    const long count = std::atol(argv[2]);
    QWidget window;
    titleclock::TitleClock clock;
    const auto settings = titleclock::TimeFormatSettings::fromPattern(
        QStringLiteral("h:mm AP"), QStringLiteral("AM"), QStringLiteral("PM"));
    // Before counting, the title the "same" refreshes then keep.
    clock.refresh(window, settings, QTime(0, 0, 3));
    const long before = residentKiB();
    counting = true;
    for (long i = 0; i < count; ++i) {
        // "same" keeps the second; the others step it so that every refresh writes a new title.
        const int second = mode == "same" ? 3 : int(4 + i % 86000);
        clock.refresh(window, settings, QTime(0, 0).addSecs(second));
    }
    counting = false;
    std::printf("allocations per refresh: %.3f\n",
                count ? double(allocations) / double(count) : 0.0);
    if (mode == "soak")
        std::printf("resident KiB before %ld after %ld\n", before, residentKiB());
    return 0;
}
