#include "scene/JogPacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr std::int64_t Ms = 1'000'000;     // nanoseconds in a millisecond
constexpr std::int64_t Press = 5'000 * Ms; // an arbitrary moment of the monotonic clock

// The steps a pacer hands out over ticks at the given moments after the press, the press included.
std::uint64_t StepsOver(std::uint32_t rate, const std::vector<std::int64_t>& ticksMs)
{
    TJogPacer pacer;
    pacer.Start(Press, rate);
    std::uint64_t steps = pacer.TakeDue(Press);
    for (const std::int64_t at : ticksMs)
        steps += pacer.TakeDue(Press + at * Ms);
    EXPECT_EQ(steps, pacer.Taken());
    return steps;
}
} // namespace

TEST(JogPacerTest, PressTakesOneStepAndNoMoreUntilThePeriodHasPassed)
{
    TJogPacer pacer;
    EXPECT_FALSE(pacer.Running());
    EXPECT_EQ(pacer.TakeDue(Press), 0u);
    pacer.Start(Press, 64);
    EXPECT_TRUE(pacer.Running());
    EXPECT_EQ(pacer.TakeDue(Press), 1u);
    EXPECT_EQ(pacer.TakeDue(Press), 0u);
    // The second step is due after 1/64 s, 15.625 ms.
    EXPECT_EQ(pacer.TakeDue(Press + 15 * Ms), 0u);
    EXPECT_EQ(pacer.TakeDue(Press + 15'625'000), 1u);
    pacer.Stop();
    EXPECT_FALSE(pacer.Running());
    EXPECT_EQ(pacer.TakeDue(Press + 1'000 * Ms), 0u);
    EXPECT_EQ(pacer.Taken(), 2u);
}

TEST(JogPacerTest, StepsFollowTheClockWhateverTheTicks)
{
    // Over 2 s at every rate: ticks on time, ticks at a third of the rate, and ticks late by up to
    // 90 ms in an irregular rhythm all give 1 + 2 s x rate steps.
    std::vector<std::int64_t> irregular;
    for (std::int64_t at = 0, k = 0; at < 2'000; ++k)
    {
        at = std::min<std::int64_t>(2'000, at + (k * 37) % 91 + 1);
        irregular.push_back(at);
    }
    for (const std::uint32_t rate : {16u, 32u, 64u, 128u, 256u, 1000u})
    {
        SCOPED_TRACE(rate);
        const std::uint64_t expected = 1 + 2 * rate;
        std::vector<std::int64_t> onTime, slow;
        for (std::uint32_t k = 1; k <= 2 * rate; ++k)
            onTime.push_back(static_cast<std::int64_t>(k) * 1000 / rate + 1);
        onTime.back() = 2'000;
        for (std::int64_t at = 3'000 / rate; at < 2'000; at += 3'000 / rate)
            slow.push_back(at);
        slow.push_back(2'000);
        EXPECT_EQ(StepsOver(rate, onTime), expected);
        EXPECT_EQ(StepsOver(rate, slow), expected);
        EXPECT_EQ(StepsOver(rate, irregular), expected);
    }
}

TEST(JogPacerTest, StalledMachineCatchesUpAQuarterOfASecondAtMost)
{
    struct
    {
        std::uint32_t Rate;
        std::uint32_t MaxCatchUp;
    } const cases[] = {{1, 4}, {16, 4}, {32, 8}, {64, 16}, {128, 32}, {256, 64}, {1000, 250}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Rate);
        EXPECT_EQ(TJogPacer::MaxCatchUp(c.Rate), c.MaxCatchUp);
        TJogPacer pacer;
        pacer.Start(Press, c.Rate);
        EXPECT_EQ(pacer.TakeDue(Press), 1u);
        // Five seconds without a tick, then ticks again: the first takes the limit, and the next one a
        // period later takes one step, not the rest of the five seconds.
        const std::int64_t woken = Press + 5'000 * Ms;
        EXPECT_EQ(pacer.TakeDue(woken), c.MaxCatchUp);
        EXPECT_EQ(pacer.TakeDue(woken), 0u);
        EXPECT_EQ(pacer.TakeDue(woken + 1'000 * Ms / c.Rate + 1), 1u);
    }
}

TEST(JogPacerTest, ClockThatGoesBackAndRateZeroAreHarmless)
{
    TJogPacer pacer;
    pacer.Start(Press, 64);
    EXPECT_EQ(pacer.TakeDue(Press - 1'000 * Ms), 1u);
    EXPECT_EQ(pacer.TakeDue(Press - 2'000 * Ms), 0u);
    EXPECT_EQ(pacer.TakeDue(Press + 15'625'000), 1u);

    // A rate of 0 paces as one step a second.
    pacer.Start(Press, 0);
    EXPECT_EQ(pacer.TakeDue(Press), 1u);
    EXPECT_EQ(pacer.TakeDue(Press + 999 * Ms), 0u);
    EXPECT_EQ(pacer.TakeDue(Press + 1'000 * Ms), 1u);
}

TEST(JogPacerTest, NewPressStartsAfresh)
{
    TJogPacer pacer;
    pacer.Start(Press, 64);
    EXPECT_EQ(pacer.TakeDue(Press + 1'000 * Ms), 16u);
    pacer.Start(Press + 2'000 * Ms, 1000);
    EXPECT_EQ(pacer.Taken(), 0u);
    EXPECT_EQ(pacer.TakeDue(Press + 2'000 * Ms), 1u);
    EXPECT_EQ(pacer.TakeDue(Press + 2'010 * Ms), 10u);
}
