// SPDX-License-Identifier: MIT
// Writing the title: only when it changes, and without allocating when it does not.
#include "clock/TitleClock.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <atomic>
#include <cstdlib>

// Counts the allocations of the whole process while counting is on. The C library's own entry
// points do the work.
extern "C" void *__libc_malloc(size_t size);
extern "C" void *__libc_realloc(void *pointer, size_t size);
extern "C" void *__libc_calloc(size_t count, size_t size);

namespace {
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};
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

using namespace titleclock;

class TestTitleClock : public QObject
{
    Q_OBJECT

private slots:
    void writesOnlyWhenTheTitleChanges()
    {
        QWidget window;
        TitleClock clock;
        const TimeFormatSettings settings = TimeFormatSettings::fallback();
        QVERIFY(clock.refresh(window, settings, QTime(21, 5, 3, 100)));
        QCOMPARE(window.windowTitle(), QStringLiteral("               9:05:03 pm"));
        // Half a second later the same second: nothing to write.
        QVERIFY(!clock.refresh(window, settings, QTime(21, 5, 3, 600)));
        QVERIFY(clock.refresh(window, settings, QTime(21, 5, 4, 100)));
        QCOMPARE(window.windowTitle(), QStringLiteral("               9:05:04 pm"));
    }

    void refreshThatChangesNothingAllocatesNothing()
    {
        // The counter sees allocations at all.
        counting = true;
        const QString probe(100, u'x');
        counting = false;
        QVERIFY(allocations.exchange(0) > 0);

        QWidget window;
        TitleClock clock;
        TimeFormatSettings settings = TimeFormatSettings::fallback();
        settings.amDesignator = QStringLiteral("vormittags, sehr lang");
        QVERIFY(clock.refresh(window, settings, QTime(9, 5, 3)));
        // The tick right after a change too: the buffer must not be shared with the title.
        counting = true;
        const bool changed = clock.refresh(window, settings, QTime(9, 5, 3, 500));
        counting = false;
        QVERIFY(!changed);
        QCOMPARE(allocations.load(), 0);
    }
};

QTEST_MAIN(TestTitleClock)
#include "tst_titleclock.moc"
