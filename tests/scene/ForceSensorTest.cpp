/*
 * Checks how TForceSensor turns a contact state and three spreads into a reading. Each state has
 * nominal Fx, Fz and My; a nonzero spread multiplies its component by a random factor in whole
 * percent steps around 1, and a zero spread draws nothing. The numbers come from the program-wide
 * generator, so the tests save, restore and compare its state to learn how many draws a reading
 * took. Each test starts from the same generator state, which makes the random checks repeatable.
 */
#include "scene/ForceSensor.h"
#include "common/Random.h"
#include "common/Types.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>

using enum ContactState;

class ForceSensorTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The generator is shared by the whole program; without this the draws quoted in
        // DrawOrderIsFxFzMy would depend on which tests ran earlier.
        SetRandomState(InitialRandomState);
    }

    // The generator's state after `draws` more 31-bit draws from the current one.
    static std::uint64_t StateAfterDraws(int draws)
    {
        const std::uint64_t saved = GetRandomState();
        for (int i = 0; i < draws; ++i)
            Random31();
        const std::uint64_t after = GetRandomState();
        // Rewinds the generator so that the reading under test consumes the same draws that were
        // just counted.
        SetRandomState(saved);
        return after;
    }

    TForceSensor Sensor;
    TSensorSpreads Spreads; // all 0 until a test sets them
};

TEST_F(ForceSensorTest, UndisturbedReadingsOfEveryState)
{
    // The nominal readings scaled by 1/0.9, 1/15 and 2, rounded to floats.
    const struct
    {
        // The last two rows are raw numbers cast to the type; they must give a zero reading, not
        // an error.
        ContactState State;
        float Fx, Fz, My;
    } cases[] = {
        {NoContact, 0, 0, 0},
        {LeftSurface, 0, 0, 0},
        {RightSurface, 0, 0, 0},
        {LeftChamfer, 0.666666687f, 0.0800000057f, 0.119999997f},
        {RightChamfer, 0.666666687f, 0.0800000057f, 0.119999997f},
        {LeftOnePoint, 1.0f, 0.533333361f, 0.0500000007f},
        {RightOnePoint, 1.0f, 0.533333361f, 0.0500000007f},
        {LeftTwoPoint, 0.222222224f, -0.400000006f, -0.0799999982f},
        {RightTwoPoint, 0.222222224f, -0.400000006f, -0.0799999982f},
        {LeftJamming, 0.555555582f, 1.0f, 1.0f},
        {RightJamming, 0.555555582f, 1.0f, 1.0f},
        {LeftCompleted, 0, 0, 0},
        {RightCompleted, 0, 0, 0},
        {static_cast<ContactState>(13), 0, 0, 0},
        {static_cast<ContactState>(255), 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        const SensorReading reading = Sensor.Read(c.State, Spreads);
        // Exact comparison on purpose: with zero spreads the reading must be the table's float
        // itself.
        EXPECT_EQ(reading.Fx, c.Fx) << static_cast<int>(c.State);
        EXPECT_EQ(reading.Fz, c.Fz) << static_cast<int>(c.State);
        EXPECT_EQ(reading.My, c.My) << static_cast<int>(c.State);
    }
    // With every spread 0 nothing is drawn.
    EXPECT_EQ(GetRandomState(), InitialRandomState);
}

TEST_F(ForceSensorTest, DrawOrderIsFxFzMy)
{
    // The first three draws are 346, 13854878 and 1621890440: with spreads 10, 5 and 4 they pick
    // k = 6, 3 and 0, the factors 1.01, 1.01 and 0.98.
    Spreads = {10, 5, 4};
    // The k values equal the draws modulo the spreads: 346 % 10 = 6, 13854878 % 5 = 3 and
    // 1621890440 % 4 = 0. The factor is 1 + (k - spread / 2) / 100 with whole-number division, so
    // k = 3 with spread 5 gives 3 - 2 = 1 percent, and k = 0 with spread 4 gives -2 percent.
    const SensorReading reading = Sensor.Read(LeftJamming, Spreads);
    EXPECT_FLOAT_EQ(reading.Fx, 0.555555582f * 1.01f);
    EXPECT_FLOAT_EQ(reading.Fz, 1.01f);
    EXPECT_FLOAT_EQ(reading.My, 0.98f);
}

TEST_F(ForceSensorTest, FactorsOfASpread)
{
    const struct
    {
        std::uint32_t Spread;
        // An even spread reaches one step further down than up: 10 gives -5 to 4, while 5 gives -2
        // to 2. A spread of 1 leaves only the factor 1.
        std::set<int> Percent; // the factors as 100 * (factor - 1)
    } cases[] = {
        {10, {-5, -4, -3, -2, -1, 0, 1, 2, 3, 4}},
        {5, {-2, -1, 0, 1, 2}},
        {1, {0}},
        {2, {-1, 0}},
    };
    for (const auto& c : cases)
    {
        // Each component in turn carries the spread; jamming reads 1 on Fz and My.
        Spreads = {c.Spread, c.Spread, c.Spread};
        std::set<int> fx, fz, my;
        // With at most ten possible factors, 2000 readings leave practically no chance of missing
        // one.
        for (int i = 0; i < 2000; ++i)
        {
            // Must be worked out before the reading, which moves the generator on.
            const std::uint64_t expectedState = StateAfterDraws(3);
            const SensorReading reading = Sensor.Read(LeftJamming, Spreads);
            ASSERT_EQ(GetRandomState(), expectedState) << "one draw per component";
            // Recovers the percent step from a reading. The near check comes before rounding,
            // because rounding alone would hide a factor that is not a whole percent; 1e-4 leaves
            // room for float error.
            const auto percent = [](float value, float nominal) {
                const double p = (value / nominal - 1.0) * 100.0;
                EXPECT_NEAR(p, std::round(p), 1e-4);
                return static_cast<int>(std::lround(p));
            };
            fx.insert(percent(reading.Fx, 0.555555582f));
            fz.insert(percent(reading.Fz, 1.0f));
            my.insert(percent(reading.My, 1.0f));
        }
        // Comparing whole sets catches a missing factor as well as one outside the range.
        EXPECT_EQ(fx, c.Percent) << "spread " << c.Spread;
        EXPECT_EQ(fz, c.Percent) << "spread " << c.Spread;
        EXPECT_EQ(my, c.Percent) << "spread " << c.Spread;
    }
}

TEST_F(ForceSensorTest, JammingFzWithSpreadTenTakesTheListedValues)
{
    // Jamming has a nominal Fz of 1, so the reading is the factor itself and can be compared
    // exactly with float literals.
    Spreads = {0, 10, 0};
    std::set<float> values;
    for (int i = 0; i < 1000; ++i)
        values.insert(Sensor.Read(RightJamming, Spreads).Fz);
    const std::set<float> expected = {0.95f, 0.96f, 0.97f, 0.98f, 0.99f, 1.0f, 1.01f, 1.02f, 1.03f, 1.04f};
    EXPECT_EQ(values, expected);
}

TEST_F(ForceSensorTest, StateWithoutForceStillDrawsPerNonzeroSpread)
{
    const struct
    {
        std::uint32_t Fx, Fz, My;
        // Counts the nonzero spreads only. A spread of 1 still costs a draw although its factor is
        // fixed, and a zero nominal saves none, so later random numbers do not depend on the
        // state.
        int Draws;
    } cases[] = {{0, 0, 0, 0}, {10, 0, 0, 1}, {10, 0, 7, 2}, {1, 1, 1, 3}, {300, 0, 300, 2}};
    for (ContactState state : {NoContact, LeftSurface, RightSurface, LeftCompleted, RightCompleted})
        for (const auto& c : cases)
        {
            Spreads = {c.Fx, c.Fz, c.My};
            const std::uint64_t expectedState = StateAfterDraws(c.Draws);
            const SensorReading reading = Sensor.Read(state, Spreads);
            // A spread of 300 allows negative factors, and a resulting -0 still compares equal to
            // 0.
            EXPECT_EQ(reading.Fx, 0.0f);
            EXPECT_EQ(reading.Fz, 0.0f);
            EXPECT_EQ(reading.My, 0.0f);
            EXPECT_EQ(GetRandomState(), expectedState) << static_cast<int>(state) << ", draws " << c.Draws;
        }
}

TEST_F(ForceSensorTest, LeftAndRightReadAlike)
{
    Spreads = {10, 20, 30};
    // State 0 has no mirror image, so the pairs start at 1: (1, 2), (3, 4) and so on, the odd one
    // being the left.
    for (int s = 1; s < ContactStateCount; s += 2)
    {
        const std::uint64_t start = GetRandomState();
        const SensorReading left = Sensor.Read(static_cast<ContactState>(s), Spreads);
        // Both sides must see the same draws, or random factors would make equal nominals differ.
        SetRandomState(start);
        const SensorReading right = Sensor.Read(static_cast<ContactState>(s + 1), Spreads);
        EXPECT_EQ(left.Fx, right.Fx) << s;
        EXPECT_EQ(left.Fz, right.Fz) << s;
        EXPECT_EQ(left.My, right.My) << s;
    }
}

TEST_F(ForceSensorTest, SpreadChangesTakeEffectOnTheNextReading)
{
    Spreads = {50, 50, 50};
    // The result is dropped; the call only gives the sensor a chance to hold on to the old
    // spreads, which the exact nominal values below rule out.
    Sensor.Read(LeftOnePoint, Spreads);
    Spreads = {0, 0, 0};
    const SensorReading reading = Sensor.Read(LeftOnePoint, Spreads);
    EXPECT_EQ(reading.Fx, 1.0f);
    EXPECT_EQ(reading.Fz, 0.533333361f);
    EXPECT_EQ(reading.My, 0.0500000007f);
}

// A spread of 200 gives factors 0 .. 0.99 .. 1.99, so a component can vanish; beyond 200 the factor of
// a small k is negative and the component changes sign.
TEST_F(ForceSensorTest, HugeSpreadsCanZeroOrFlipAComponent)
{
    const struct
    {
        std::uint32_t Spread;
        // The factors for k = 0 and k = spread - 1. For 300 these are 1 - 150 / 100 = -0.5 and 1 +
        // 149 / 100 = 2.49.
        double LowestFactor, HighestFactor;
    } cases[] = {{200, 0.0, 1.99}, {300, -0.5, 2.49}, {1000, -4.0, 5.99}};
    for (const auto& c : cases)
    {
        Spreads = {0, c.Spread, 0};
        bool zero = false, flipped = false;
        for (int i = 0; i < 20000; ++i)
        {
            const float fz = Sensor.Read(LeftTwoPoint, Spreads).Fz; // nominal -0.4
            const double factor = fz / -0.400000006;
            ASSERT_GE(factor, c.LowestFactor - 1e-6) << c.Spread;
            ASSERT_LE(factor, c.HighestFactor + 1e-6) << c.Spread;
            zero = zero || fz == 0.0f;
            // The nominal is negative, so a positive reading means the factor was below 0.
            flipped = flipped || fz > 0.0f;
        }
        // At 200 the lowest factor is exactly 0, so the component may vanish but not change sign.
        // About one draw in 200 gives k = 0, so 20000 readings are ample.
        if (c.Spread == 200)
        {
            EXPECT_TRUE(zero) << "k = 0 gives the factor 0";
            EXPECT_FALSE(flipped);
        }
        else
            EXPECT_TRUE(flipped) << "spread " << c.Spread;
    }
}

// Spreads from 2^31 up, which a negative entry of the settings dialog can leave behind, still give a
// finite reading.
TEST_F(ForceSensorTest, SpreadsBeyondTheModelStayFinite)
{
    // The first value is 2^31, the second the largest 32-bit number. Only finiteness is demanded
    // here, not a range of factors.
    for (std::uint32_t spread : {0x80000000U, 0xFFFFFFFFU})
    {
        Spreads = {spread, spread, spread};
        for (int i = 0; i < 100; ++i)
        {
            const SensorReading reading = Sensor.Read(LeftJamming, Spreads);
            EXPECT_TRUE(std::isfinite(reading.Fx) && std::isfinite(reading.Fz) && std::isfinite(reading.My));
        }
    }
}
