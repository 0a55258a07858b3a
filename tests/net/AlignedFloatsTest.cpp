/*
 * Checks the aligned float array: zeroed memory on a 64-byte boundary, an empty array for counts
 * too large to allocate, and a move that hands the pointer over.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "net/AlignedFloats.h"

namespace
{
TEST(AlignedFloatsTest, ZerosAreZeroAndOnACacheLine)
{
    for (const std::size_t count : {std::size_t(1), std::size_t(17), std::size_t(1000)})
    {
        const AlignedFloats array = AlignedFloats::Zeros(count);
        ASSERT_TRUE(array) << count;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(array.Get()) % 64, 0u) << count;
        for (std::size_t i = 0; i < count; ++i)
            ASSERT_EQ(array.Get()[i], 0.0f) << count << " " << i;
    }
}

TEST(AlignedFloatsTest, ACountBeyondMemoryGivesNoArray)
{
    // SIZE_MAX / 2 floats of four bytes come to about twice SIZE_MAX bytes, so the byte count
    // itself would wrap std::size_t.
    EXPECT_FALSE(AlignedFloats::Zeros(SIZE_MAX / 2));
    EXPECT_FALSE(AlignedFloats::Zeros(SIZE_MAX));
    EXPECT_FALSE(AlignedFloats());
}

TEST(AlignedFloatsTest, MovingHandsTheArrayOver)
{
    AlignedFloats a = AlignedFloats::Zeros(8);
    float* memory = a.Get();
    AlignedFloats b = std::move(a);
    EXPECT_EQ(b.Get(), memory);
    EXPECT_FALSE(a); // NOLINT: a moved-from array is empty
}
} // namespace
