// SPDX-License-Identifier: MIT
#include "AllocationCounter.h"

#include <atomic>
#include <cstddef>

extern "C" void *__libc_malloc(size_t size);
extern "C" void *__libc_realloc(void *pointer, size_t size);
extern "C" void *__libc_calloc(size_t count, size_t size);

namespace {
std::atomic<bool> counting{false};
std::atomic<long> counted{0};

void count()
{
    if (counting.load(std::memory_order_relaxed))
        counted.fetch_add(1, std::memory_order_relaxed);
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
    counted = 0;
    counting = true;
}

long stop()
{
    counting = false;
    return counted;
}

long soFar()
{
    return counted.load(std::memory_order_relaxed);
}

} // namespace testsupport::allocations
