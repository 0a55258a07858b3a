#pragma once
// The searches over a layer's values: the first change beyond the tolerance, and whether any value is
// infinite or NaN. Private to net/Kernels.cpp.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "common/Assert.h"
#include "net/kernels/Vectors.h"

namespace
{
// Whether any lane of a mask is set: the halves folded onto each other, down to one lane.
GLEM_INLINE bool AnyLane(const VI4& mask)
{
    const VI4 pairs = mask | __builtin_shufflevector(mask, mask, 2, 3, 0, 1);
    return (pairs[0] | pairs[1]) != 0;
}
GLEM_INLINE bool AnyLane(const VI& mask)
{
    return AnyLane(__builtin_shufflevector(mask, mask, 0, 1, 2, 3) |
                   __builtin_shufflevector(mask, mask, 4, 5, 6, 7));
}

// Whether the magnitude of each lane of the block at c is above tolerance, as a mask per lane; NaN never
// is.
template <typename V> GLEM_INLINE IntsOf<V> AboveLanes(const float* c, float tolerance)
{
    IntsOf<V> bits;
    std::memcpy(&bits, c, sizeof bits);
    bits &= 0x7FFFFFFF;
    V magnitude;
    std::memcpy(&magnitude, &bits, sizeof magnitude);
    return magnitude > tolerance;
}

// The same for one value.
GLEM_INLINE bool Above(float value, float tolerance)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    bits &= 0x7FFFFFFF;
    float magnitude;
    std::memcpy(&magnitude, &bits, sizeof magnitude);
    return magnitude > tolerance;
}

// Whether any of the Count values from c on is above tolerance: the masks of its blocks of V gathered
// with an OR and looked at once.
template <typename V, std::uint32_t Count> GLEM_INLINE bool AnyAbove(const float* c, float tolerance)
{
    constexpr std::uint32_t Lanes = sizeof(V) / sizeof(float);
    IntsOf<V> above{};
    for (std::uint32_t i = 0; i < Count; i += Lanes)
        above |= AboveLanes<V>(c + i, tolerance);
    return AnyLane(above);
}

// Blocks of 32 values, then of 8, each looked at once; the block that holds a change above tolerance is
// then searched value by value, in order. Vectors of one register of the path: GCC would split the
// comparison of a wider vector into single elements.
template <bool Sixteen>
GLEM_INLINE std::uint32_t FirstAboveBody(const float* c, std::uint32_t stride, float tolerance)
{
    GLEM_ASSERT(stride % 8 == 0, "the search for a large change needs a length that is a multiple of 8");
    using V = std::conditional_t<Sixteen, VF, V4>;
    for (std::uint32_t jb = 0; jb < stride;)
    {
        const std::uint32_t block = stride - jb >= 32 ? 32 : 8;
        if (block == 32 ? AnyAbove<V, 32>(c + jb, tolerance) : AnyAbove<V, 8>(c + jb, tolerance))
            for (std::uint32_t i = 0; i < block; ++i)
                if (Above(c[jb + i], tolerance))
                    return jb + i;
        jb += block;
    }
    return stride;
}

// Whether a block of integers holds a float that is infinite or NaN, as a mask per lane: exactly when all
// its exponent bits are set.
template <typename VInt> GLEM_INLINE VInt NonFiniteLanes(const float* values)
{
    constexpr int ExponentBits = 0x7F800000;
    VInt bits;
    std::memcpy(&bits, values, sizeof bits);
    return (bits & ExponentBits) == ExponentBits;
}

// The masks of the blocks are gathered with an OR and looked at once at the end: no exit on the way, so
// that the loop stays a stream of independent operations. Blocks of 8 where a register holds them, of 4
// on the plain path: GCC would split the comparison of a wider vector into single elements.
template <bool Sixteen> GLEM_INLINE bool AnyNonFiniteBody(const float* values, std::size_t count)
{
    GLEM_ASSERT(count % 8 == 0, "the search for a non-finite value needs a count that is a multiple of 8");
    using VInt = std::conditional_t<Sixteen, VI, VI4>;
    constexpr std::size_t Lanes = sizeof(VInt) / sizeof(int);
    VInt found{};
    for (std::size_t i = 0; i < count; i += Lanes)
        found |= NonFiniteLanes<VInt>(values + i);
    return AnyLane(found);
}
} // namespace
