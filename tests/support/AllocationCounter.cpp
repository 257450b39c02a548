// SPDX-License-Identifier: MIT
#include "AllocationCounter.h"

#include <atomic>
#include <cstddef>

extern "C" void *__libc_malloc(size_t size);
extern "C" void *__libc_realloc(void *pointer, size_t size);
extern "C" void *__libc_calloc(size_t count, size_t size);

namespace {

std::atomic<bool> processCounting{false};
std::atomic<long> processCounted{0};

// Initial-exec, so that reaching them never allocates, even from a preloaded library on a thread
// made later: the general model may allocate the thread's storage at its first use, in here.
[[gnu::tls_model("initial-exec")]] thread_local bool threadCounting = false;
[[gnu::tls_model("initial-exec")]] thread_local long threadCounted = 0;

void count()
{
    if (threadCounting)
        ++threadCounted;
    if (processCounting.load(std::memory_order_relaxed))
        processCounted.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

extern "C" void *malloc(size_t size)
{
    count();
    return __libc_malloc(size);
}

extern "C" void *realloc(void *pointer, size_t size)
{
    count();
    return __libc_realloc(pointer, size);
}

extern "C" void *calloc(size_t count_, size_t size)
{
    count();
    return __libc_calloc(count_, size);
}

namespace testsupport::allocations {

void start()
{
    threadCounted = 0;
    threadCounting = true;
}

long stop()
{
    threadCounting = false;
    return threadCounted;
}

long soFar()
{
    return threadCounted;
}

void startInProcess()
{
    processCounted = 0;
    processCounting = true;
}

long soFarInProcess()
{
    return processCounted.load(std::memory_order_relaxed);
}

} // namespace testsupport::allocations
