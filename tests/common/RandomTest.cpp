/*
 * Pins exact draws from one shared 64-bit state, which the fixture resets before each test because
 * it outlives them. Random31 steps the whole state and gives bits 32 to 62; Random15 steps the low
 * half and gives its bits 16 to 30.
 */
#include "common/Random.h"

#include <gtest/gtest.h>

class RandomTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetRandomState(InitialRandomState);
    }
};

TEST_F(RandomTest, FirstDrawsFromTheInitialState)
{
    EXPECT_EQ(Random31(), 346u);
    EXPECT_EQ(Random31(), 13854878u);
    EXPECT_EQ(Random31(), 1621890440u);
}

TEST_F(RandomTest, RandomBelowZeroDrawsNothing)
{
    EXPECT_EQ(RandomBelow(0), 0u);
    EXPECT_EQ(GetRandomState(), InitialRandomState);
    EXPECT_EQ(RandomBelow(4), 2u); // 346 mod 4
}

TEST_F(RandomTest, FifteenBitDrawChangesOnlyTheLowHalf)
{
    SetRandomState(0x123456789ABCDEF0ULL);
    // Unsigned arithmetic wraps at 32 bits, so no carry reaches 0x12345678.
    const std::uint32_t low = 0x9ABCDEF0u * 22695477u + 1u;
    EXPECT_EQ(Random15(), (low >> 16) & 0x7FFFu);
    EXPECT_EQ(GetRandomState(), 0x1234567800000000ULL | low);
}

TEST_F(RandomTest, InterleavedDrawsShareOneState)
{
    const std::uint32_t first = Random15(); // low half 1 -> 22695478
    EXPECT_EQ(first, (22695478u >> 16) & 0x7FFFu);
    EXPECT_EQ(GetRandomState(), 22695478u);
    // The high half is still 0, so 22695478 is the whole state.
    const std::uint64_t next = 22695478ULL * 1486058704437ULL + 1;
    EXPECT_EQ(Random31(), static_cast<std::uint32_t>(next >> 32) & 0x7FFFFFFFu);
    const std::uint32_t low = static_cast<std::uint32_t>(next) * 22695477u + 1u;
    EXPECT_EQ(Random15(), (low >> 16) & 0x7FFFu);
    EXPECT_EQ(GetRandomState(), (next & 0xFFFFFFFF00000000ULL) | low);
}
