#include "AllocationWatch.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace
{
std::atomic<bool> Watching{false};
std::atomic<long long> LiveBytes{0};
std::atomic<long long> StartBytes{0};
std::atomic<long long> Peak{0};
std::atomic<std::size_t> Largest{0};

void* Allocate(std::size_t size)
{
    if (Watching.load(std::memory_order_relaxed) && size > Largest.load(std::memory_order_relaxed))
        Largest.store(size, std::memory_order_relaxed);
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        return nullptr;
    const long long live = LiveBytes += static_cast<long long>(malloc_usable_size(block));
    if (Watching.load(std::memory_order_relaxed) && live > Peak.load(std::memory_order_relaxed))
        Peak.store(live, std::memory_order_relaxed);
    return block;
}

void Release(void* block)
{
    if (block == nullptr)
        return;
    LiveBytes -= static_cast<long long>(malloc_usable_size(block));
    std::free(block);
}
} // namespace

TAllocationWatch::TAllocationWatch()
{
    StartBytes = LiveBytes.load();
    Peak = LiveBytes.load();
    Largest = 0;
    Watching = true;
}

TAllocationWatch::~TAllocationWatch()
{
    Watching = false;
}

std::size_t TAllocationWatch::PeakBytes() const
{
    return static_cast<std::size_t>(Peak.load() - StartBytes.load());
}

std::size_t TAllocationWatch::LargestRequest() const
{
    return Largest.load();
}

// The replaceable allocation functions of the whole test program. Over-aligned requests keep the
// library's own functions; none of the readers makes them.
void* operator new(std::size_t size)
{
    if (void* block = Allocate(size))
        return block;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}

void operator delete(void* block) noexcept
{
    Release(block);
}

void operator delete[](void* block) noexcept
{
    Release(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    Release(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    Release(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    Release(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    Release(block);
}
