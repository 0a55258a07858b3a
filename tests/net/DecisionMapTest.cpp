/*
 * Checks the maps that show which contact class a network gives at each point of a plane through
 * the sensor readings. SensorRange supplies the ends of an axis, MapCoordinate and MapReading turn
 * a column and a row into a reading, and ComputeDecisionMap or ComputeDecisionRows classifies
 * those readings into a vector of Size * Size classes. The range tests compare with a run through
 * the possible disturbed values, and the map tests with one Recognize call per point. The network
 * has to be connected before a map is computed.
 */
#include "net/DecisionMap.h"
#include "NetFixture.h"
#include "net/RecognitionNet.h"
#include "scene/ForceSensor.h"

#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace
{
using enum ForceAxis;

struct TSpreadCase
{
    std::uint32_t Spread;
    float Min[ForceAxisCount], Max[ForceAxisCount]; // Fx, Fz, My
};

TEST(SensorRangeTest, RangeEndsOfSomeSpreads)
{
    // Spread 0: the scaled nominal table itself. Spread 10: factors 0.95 .. 1.04. Spread 200: factors
    // 0 .. 1.99, so the negative two-point readings reach down to -0.4 * 1.99.
    const TSpreadCase cases[] = {
        {0, {0.0f, -0.4f, -0.08f}, {1.0f, 1.0f, 1.0f}},
        {10, {0.0f, -0.416f, -0.0832f}, {1.04f, 1.04f, 1.04f}},
        {200, {0.0f, -0.796f, -0.1592f}, {1.99f, 1.99f, 1.99f}},
    };
    for (const TSpreadCase& c : cases)
        for (int a = 0; a < ForceAxisCount; ++a)
        {
            const auto axis = static_cast<ForceAxis>(a);
            // All three axes get the same spread here, so this test pins the values only. For
            // spread 10 the top factor 1.04 gives -0.4 * 1.04 = -0.416 on Fz and -0.08 * 1.04 =
            // -0.0832 on My.
            const TAxisRange range = SensorRange(axis, c.Spread, c.Spread, c.Spread);
            EXPECT_NEAR(range.Min, c.Min[a], 1e-6f) << "spread " << c.Spread << ", " << ForceAxisName(axis);
            EXPECT_NEAR(range.Max, c.Max[a], 1e-6f) << "spread " << c.Spread << ", " << ForceAxisName(axis);
        }
}

TEST(SensorRangeTest, EveryPossibleReadingLiesInsideAndTheEndsAreReached)
{
    // Every state and every factor of the spread: the range holds each value and no value lies beyond it.
    for (const std::uint32_t spread : {0u, 1u, 2u, 7u, 10u, 50u, 199u, 200u, 201u, 1000u})
        for (int a = 0; a < ForceAxisCount; ++a)
        {
            const auto axis = static_cast<ForceAxis>(a);
            // Only the axis's own spread counts: the others are set far off.
            const std::uint32_t spreads[3] = {a == 0 ? spread : 77u, a == 1 ? spread : 3u,
                                              a == 2 ? spread : 500u};
            const TAxisRange range = SensorRange(axis, spreads[0], spreads[1], spreads[2]);
            // Both start at 0, so the test also demands that a range includes the zero reading: a
            // Min above 0 or a Max below 0 would fail.
            float lowest = 0.0f, highest = 0.0f;
            for (int state = 0; state < ContactStateCount; ++state)
            {
                const float nominal = AxisValue(NominalReading(static_cast<ContactState>(state)), axis);
                // Spread s has the s draws 0 to s - 1. Spread 0 still has one draw, k = 0, and
                // without the max the loop would check no value at all.
                for (std::uint32_t k = 0; k < std::max(spread, 1u); ++k)
                {
                    const float value = DisturbedValue(nominal, spread, k);
                    lowest = std::min(lowest, value);
                    highest = std::max(highest, value);
                }
            }
            // Comparing bit patterns leaves no rounding slack: a range one float step too narrow
            // would put the extreme reading off the map.
            EXPECT_EQ(Bits(range.Min), Bits(lowest)) << "spread " << spread << ", " << ForceAxisName(axis);
            EXPECT_EQ(Bits(range.Max), Bits(highest)) << "spread " << spread << ", " << ForceAxisName(axis);
        }
}

TEST(SensorRangeTest, WidestSpreadStaysFinite)
{
    for (int a = 0; a < ForceAxisCount; ++a)
    {
        // The largest 32-bit spread has too many draws to run through as above, so only the finite
        // ends and their position beyond the nominal readings are checked.
        const TAxisRange range =
            SensorRange(static_cast<ForceAxis>(a), 4294967295u, 4294967295u, 4294967295u);
        EXPECT_TRUE(std::isfinite(range.Min) && std::isfinite(range.Max));
        EXPECT_LT(range.Min, 0.0f);
        EXPECT_GT(range.Max, 1.0f);
    }
}

TEST(MapPlaneTest, CoordinatesRunFromMinToMaxWithTheThirdComponentFixed)
{
    const TAxisRange range{-0.4f, 1.04f};
    // Column 0 and column 255 of 256 must give the range ends bit for bit, not a value that a
    // multiplied step has rounded away from them.
    EXPECT_EQ(Bits(MapCoordinate(range, 256, 0)), Bits(-0.4f));
    EXPECT_EQ(Bits(MapCoordinate(range, 256, 255)), Bits(1.04f));
    // Five points over 0..1 lie 0.25 apart, so index 2 is 0.5.
    EXPECT_EQ(MapCoordinate({0.0f, 1.0f}, 5, 2), 0.5f);

    TMapPlane plane;
    plane.XAxis = My;
    plane.YAxis = Fx;
    plane.XRange = {-1.0f, 1.0f};
    plane.YRange = {0.0f, 2.0f};
    plane.Fixed = 0.25f;
    plane.Size = 3;
    // Column 2 of 3 over -1..1 is 1.0 and goes to My; row 1 of 3 over 0..2 is also 1.0 and goes to
    // Fx. Fz is on neither axis and takes Fixed.
    const SensorReading reading = MapReading(plane, 2, 1);
    EXPECT_EQ(reading.My, 1.0f);
    EXPECT_EQ(reading.Fx, 1.0f);
    EXPECT_EQ(reading.Fz, 0.25f);
}

TEST(MapPlaneTest, BadPlanesAreRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each refused plane breaks one rule only, so the expected code does not depend on the order
    // in which the rules are checked.
    const struct
    {
        const char* What;
        TMapPlane Plane;
        int Expected;
    } cases[] = {
        {"valid", {Fx, Fz, {0, 1}, {-1, 1}, 0, 256}, MapOk},
        {"a single column and row is allowed", {Fz, My, {0, 0}, {0, 0}, 0, 2}, MapOk},
        {"same axes", {Fz, Fz, {0, 1}, {0, 1}, 0, 256}, MapBadAxes},
        {"no such axis", {static_cast<ForceAxis>(3), Fz, {0, 1}, {0, 1}, 0, 256}, MapBadAxes},
        {"size 1", {Fx, Fz, {0, 1}, {0, 1}, 0, 1}, MapBadSize},
        {"size 0", {Fx, Fz, {0, 1}, {0, 1}, 0, 0}, MapBadSize},
        {"size past the largest", {Fx, Fz, {0, 1}, {0, 1}, 0, MaxMapSize + 1}, MapBadSize},
        {"Min above Max", {Fx, Fz, {1, 0}, {0, 1}, 0, 256}, MapBadRange},
        {"NaN end", {Fx, Fz, {0, 1}, {nan, 1}, 0, 256}, MapBadRange},
        {"infinite end", {Fx, Fz, {0, inf}, {0, 1}, 0, 256}, MapBadRange},
        {"NaN third component", {Fx, Fz, {0, 1}, {0, 1}, nan, 256}, MapBadRange},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(CheckMapPlane(c.Plane), c.Expected) << c.What;
        TRecognitionNet net(3, 2, 6);
        ASSERT_EQ(net.Connect(), 0);
        // The vector starts with three stale classes: a refused plane must empty it, and a valid
        // one must resize it, to 2 * 2 = 4 for the smallest size.
        std::vector<ContactClass> classes{1, 2, 3};
        EXPECT_EQ(ComputeDecisionMap(net, c.Plane, classes), c.Expected) << c.What;
        EXPECT_EQ(classes.size(), c.Expected == MapOk ? std::size_t{c.Plane.Size} * c.Plane.Size : 0u)
            << c.What;
    }
}

class DecisionMapTest : public NetFixture
{
  protected:
    void SetUp() override
    {
        NetFixture::SetUp();
        UseProgramParams();
        ASSERT_EQ(Net.Connect(), 0);
        // Random weights make the class change across the plane; the map test needs at least two
        // classes to notice swapped axes or shifted rows.
        Net.RandomizeWeights(2.0f);
    }

    TRecognitionNet Net{3, 30, 6};
};

TEST_F(DecisionMapTest, EveryPointGetsTheClassOfRecognize)
{
    const struct
    {
        ForceAxis X, Y;
        float Fixed;
        std::uint32_t Spread;
        std::uint32_t Size;
    } cases[] = {
        {Fx, Fz, 0.0f, 0, 41},
        {Fz, Fx, 0.5f, 10, 40},
        {Fx, My, -0.2f, 50, 33},
        {My, Fz, 1.0f, 200, 64},
    };
    for (const auto& c : cases)
    {
        TMapPlane plane;
        plane.XAxis = c.X;
        plane.YAxis = c.Y;
        plane.XRange = SensorRange(c.X, c.Spread, c.Spread, c.Spread);
        plane.YRange = SensorRange(c.Y, c.Spread, c.Spread, c.Spread);
        plane.Fixed = c.Fixed;
        plane.Size = c.Size;
        std::vector<ContactClass> classes;
        ASSERT_EQ(ComputeDecisionMap(Net, plane, classes), MapOk);
        ASSERT_EQ(classes.size(), std::size_t{c.Size} * c.Size);
        std::set<int> seen;
        // Classes lie row by row, with the column running along the X axis: in a map of size 41,
        // column 3 of row 2 is element 2 * 41 + 3 = 85.
        for (std::uint32_t row = 0; row < c.Size; ++row)
            for (std::uint32_t column = 0; column < c.Size; ++column)
            {
                Net.SetInput(MapReading(plane, column, row));
                const ContactClass expected = Net.Recognize();
                ASSERT_EQ(classes[row * c.Size + column], expected)
                    << ForceAxisName(c.X) << "-" << ForceAxisName(c.Y) << " at column " << column << ", row "
                    << row;
                seen.insert(expected);
            }
        EXPECT_GE(seen.size(), 2u) << "a map of one class cannot show a misplaced point";
    }
}

TEST_F(DecisionMapTest, RowsComputedApartMatchTheWholeMap)
{
    TMapPlane plane;
    plane.XRange = SensorRange(Fx, 20, 20, 20);
    plane.YRange = SensorRange(Fz, 20, 20, 20);
    plane.Size = 50;
    std::vector<ContactClass> whole;
    ASSERT_EQ(ComputeDecisionMap(Net, plane, whole), MapOk);

    // Rows 43 to 49 are the last seven of 50. The output starts at the given pointer and not at
    // row 43 of it, so it is compared with the whole map from element 43 * 50 = 2150.
    std::vector<ContactClass> part(7 * 50, -1);
    ASSERT_EQ(ComputeDecisionRows(Net, plane, 43, 7, part.data()), MapOk);
    EXPECT_TRUE(std::equal(part.begin(), part.end(), whole.begin() + 43 * 50));

    // Rows past the last one are refused and nothing is written.
    for (const auto& [first, count] : {std::pair{44u, 7u}, std::pair{51u, 0u}, std::pair{1u, 4294967295u}})
    {
        // 44 + 7 = 51 passes the 50 rows, and first row 51 lies outside even with a count of 0. 1
        // + 4294967295 wraps to 0 in 32 bits, so a plain check of the sum would let it through.
        std::vector<ContactClass> untouched(7 * 50, -1);
        EXPECT_EQ(ComputeDecisionRows(Net, plane, first, count, untouched.data()), MapBadRows) << first;
        EXPECT_EQ(std::count(untouched.begin(), untouched.end(), -1), 7 * 50);
    }
    // No rows starting just past the last one is an empty range, not an error.
    EXPECT_EQ(ComputeDecisionRows(Net, plane, 50, 0, part.data()), MapOk);
}
} // namespace
