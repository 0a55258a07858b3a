/*
 * Allocates zeroed float arrays at a fixed alignment and frees them with that same alignment.
 */
#include "net/AlignedFloats.h"

#include <cstdint>
#include <cstring>
#include <new>

namespace
{
constexpr std::align_val_t Alignment{64};
} // namespace

AlignedFloats AlignedFloats::Zeros(std::size_t count)
{
    AlignedFloats array;
    // Without this test the byte count could wrap and yield a block shorter than count floats.
    if (count > SIZE_MAX / sizeof(float))
        return array;
    void* memory = ::operator new[](count * sizeof(float), Alignment, std::nothrow);
    if (memory != nullptr)
        std::memset(memory, 0, count * sizeof(float));
    array.Data.reset(static_cast<float*>(memory));
    return array;
}

void AlignedFloats::Deleter::operator()(float* array) const
{
    ::operator delete[](array, Alignment);
}
