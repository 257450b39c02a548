// SPDX-License-Identifier: MIT
// One title refresh, measured: refresh_bench changing|same|soak COUNT. Prints the allocations per
// refresh, and for soak the resident size before and after, in KiB. Instruction counts come from
// running it under callgrind.
#include "clock/TimeFormatSettings.h"
#include "clock/TitleClock.h"
#include "tests/support/AllocationCounter.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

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
    testsupport::allocations::start();
    for (long i = 0; i < count; ++i) {
        // "same" keeps the second; the others step it so that every refresh writes a new title.
        const int second = mode == "same" ? 3 : int(4 + i % 86000);
        clock.refresh(window, settings, QTime(0, 0).addSecs(second));
    }
    const long allocated = testsupport::allocations::stop();
    std::printf("allocations per refresh: %.3f\n", count ? double(allocated) / double(count) : 0.0);
    if (mode == "soak")
        std::printf("resident KiB before %ld after %ld\n", before, residentKiB());
    return 0;
}
