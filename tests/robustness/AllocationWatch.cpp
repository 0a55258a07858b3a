/*
 * Replaces the program's operator new and delete so that their blocks pass through Allocate and
 * Release, which keep a running total of live bytes. The total runs whether or not a watch is
 * open, so freeing an older block during a watch still balances. A TAllocationWatch notes the
 * total as its baseline and switches on the recording of the peak and the largest request. These
 * figures are shared by the whole program, so opening a second watch resets those of the first.
 */
#include "AllocationWatch.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>

namespace
{
// These start from constants, so they are ready even when another file's static initialisation
// allocates before main.
std::atomic<bool> Watching{false};
// Counts the usable size of blocks, which can exceed the size asked for.
std::atomic<long long> LiveBytes{0};
std::atomic<long long> StartBytes{0};
std::atomic<long long> Peak{0};
// Holds the size as the caller asked for it, before rounding.
std::atomic<std::size_t> Largest{0};

// The system's allocator: plain blocks and over-aligned ones, and the bytes each block really holds.
#ifdef _WIN32
// Windows' C library has no aligned allocation that tells a block's size, so an over-aligned block is cut
// from a plain one, with the plain block's address stored just before it.
char* PlainBlockOf(void* block, std::size_t alignment)
{
    if (alignment == 0)
        return static_cast<char*>(block);
    char* plain = nullptr;
    std::memcpy(&plain, static_cast<char*>(block) - sizeof plain, sizeof plain);
    return plain;
}

void* SystemAllocate(std::size_t size, std::size_t alignment)
{
    if (alignment == 0)
        return std::malloc(size);
    // Room for the stored address and for the padding that reaches the next aligned address.
    const std::size_t extra = alignment + sizeof(char*);
    // Without this check the sum could wrap and malloc would grant a block far too small.
    if (size > SIZE_MAX - extra)
        return nullptr;
    char* const plain = static_cast<char*>(std::malloc(size + extra));
    if (plain == nullptr)
        return nullptr;
    // The aligned address is sought past the room for the pointer. With 8-byte pointers, a plain
    // block at 1008 and alignment 64, first is 1016, the block starts at 1024 and the address is
    // stored at 1016.
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(plain) + sizeof(char*);
    char* const block =
        plain + ((first + alignment - 1) / alignment * alignment - reinterpret_cast<std::uintptr_t>(plain));
    std::memcpy(block - sizeof plain, &plain, sizeof plain);
    return block;
}

std::size_t UsableSize(void* block, std::size_t alignment)
{
    // _msize accepts only an address that malloc returned, hence the way back to the plain block.
    return ::_msize(PlainBlockOf(block, alignment));
}

void SystemFree(void* block, std::size_t alignment)
{
    std::free(PlainBlockOf(block, alignment));
}
#else
void* SystemAllocate(std::size_t size, std::size_t alignment)
{
    // Blocks from both calls can be measured and freed by address alone, so the two functions
    // below ignore the alignment.
    return alignment == 0 ? std::malloc(size) : std::aligned_alloc(alignment, size);
}

std::size_t UsableSize(void* block, std::size_t)
{
    return malloc_usable_size(block);
}

void SystemFree(void* block, std::size_t)
{
    std::free(block);
}
#endif

void* Allocate(std::size_t size, std::size_t alignment = 0)
{
    // Recorded before anything can fail, so a refused request counts too.
    if (Watching.load(std::memory_order_relaxed) && size > Largest.load(std::memory_order_relaxed))
        Largest.store(size, std::memory_order_relaxed);
    // operator new must give a non-null address even for zero bytes, while malloc(0) may return
    // null.
    if (size == 0)
        size = 1;
    // aligned_alloc wants a size that is a multiple of the alignment; beyond SIZE_MAX it fails.
    const std::size_t rounded = alignment == 0 ? size : (size + alignment - 1) / alignment * alignment;
    // Size 100 at alignment 64 becomes 192. A size of SIZE_MAX - 10 wraps to 52, rounds down to 0
    // and is caught here as smaller than the request.
    if (rounded < size)
        return nullptr;
    void* block = SystemAllocate(rounded, alignment);
    if (block == nullptr)
        return nullptr;
    // The addition returns the new total, so the peak is compared with a figure that includes this
    // block.
    const long long live = LiveBytes += static_cast<long long>(UsableSize(block, alignment));
    if (Watching.load(std::memory_order_relaxed) && live > Peak.load(std::memory_order_relaxed))
        Peak.store(live, std::memory_order_relaxed);
    return block;
}

// alignment is that of the block's allocation: 0 for a plain one.
void Release(void* block, std::size_t alignment = 0)
{
    if (block == nullptr)
        return;
    // The size must be read while the block still exists, and by the same measure that Allocate
    // added.
    LiveBytes -= static_cast<long long>(UsableSize(block, alignment));
    SystemFree(block, alignment);
}
} // namespace

TAllocationWatch::TAllocationWatch()
{
    // Baseline, peak and largest are set before Watching goes on, so recording starts from fresh
    // figures.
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
    // Peak starts at the baseline and is only raised from there: 1000 bytes at the start and 1600
    // at the peak give 600.
    return static_cast<std::size_t>(Peak.load() - StartBytes.load());
}

std::size_t TAllocationWatch::LargestRequest() const
{
    return Largest.load();
}

// The replaceable allocation functions of the whole test program, over-aligned ones included (the
// network's arrays are 64-byte aligned).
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

// The size passed in is not needed, because Release asks the allocator for it.
void operator delete(void* block, std::size_t) noexcept
{
    Release(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    Release(block);
}

// The language calls this form when a constructor throws after a nothrow new.
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    Release(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    Release(block);
}

void* operator new(std::size_t size, std::align_val_t alignment)
{
    if (void* block = Allocate(size, static_cast<std::size_t>(alignment)))
        return block;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return operator new(size, alignment);
}

void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return Allocate(size, static_cast<std::size_t>(alignment));
}

void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return Allocate(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* block, std::align_val_t alignment) noexcept
{
    // The alignment has to reach Release: on Windows it tells whether the plain block's address is
    // stored before this one.
    Release(block, static_cast<std::size_t>(alignment));
}

void operator delete[](void* block, std::align_val_t alignment) noexcept
{
    Release(block, static_cast<std::size_t>(alignment));
}

void operator delete(void* block, std::size_t, std::align_val_t alignment) noexcept
{
    Release(block, static_cast<std::size_t>(alignment));
}

void operator delete[](void* block, std::size_t, std::align_val_t alignment) noexcept
{
    Release(block, static_cast<std::size_t>(alignment));
}

void operator delete(void* block, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    Release(block, static_cast<std::size_t>(alignment));
}

void operator delete[](void* block, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    Release(block, static_cast<std::size_t>(alignment));
}
