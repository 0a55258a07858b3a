#include "AllocationProbe.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Replaces the global allocation functions of the test program; every other form of new and delete
// ends up in these two.
namespace
{
std::atomic<std::size_t> Largest{0};
}

void ResetLargestAllocation()
{
    Largest = 0;
}

std::size_t LargestAllocation()
{
    return Largest.load();
}

void* operator new(std::size_t size)
{
    std::size_t seen = Largest.load();
    while (size > seen && !Largest.compare_exchange_weak(seen, size))
    {
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
