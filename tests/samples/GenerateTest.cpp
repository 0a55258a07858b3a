/*
 * Checks how Generate fills a pattern set: a random draw picks one of four left contact states,
 * the state gives the label, and the simulated force sensor gives the reading. Draws come from one
 * shared random state, so a test can set it back to InitialRandomState and replay what Generate
 * did. Comparing the state afterwards shows how many numbers were drawn, not just which samples
 * came out. The golden and replay tests need the fixture to start from InitialRandomState with no
 * spreads set.
 */
#include <climits>
#include <set>
#include <vector>

#include "SamplesFixture.h"
#include "common/Random.h"
#include "common/TextFile.h"
#include "scene/ForceSensor.h"

namespace
{
using GenerateTest = SamplesFixture;

// Widens the 8-bit labels to int, so that they compare directly with lists of plain numbers.
std::vector<int> Labels(const TLearnPattern& set)
{
    std::vector<int> labels;
    for (const TPatternElem& elem : set.Samples())
        labels.push_back(elem.Label);
    return labels;
}
} // namespace

TEST(GeneratedStateTest, EachDrawGivesTheLeftStateOfItsClass)
{
    const ContactState expected[] = {ContactState::LeftChamfer, ContactState::LeftOnePoint,
                                     ContactState::LeftTwoPoint, ContactState::LeftJamming};
    for (std::uint32_t draw = 0; draw < 4; ++draw)
    {
        EXPECT_EQ(GeneratedState(draw), expected[draw]) << "draw " << draw;
        // Classes are numbered one above the draw: 0 gives class 1 and 3 gives class 4, so class 0
        // cannot come up.
        EXPECT_EQ(ClassOfState(GeneratedState(draw)), static_cast<ContactClass>(draw + 1)) << "draw " << draw;
    }
}

TEST_F(GenerateTest, OneSampleHasAClassFromOneToFourAndNoFileName)
{
    // Saving gives the set a file name first; without it the check for an empty name at the end
    // would prove nothing.
    ASSERT_EQ(LearnPattern.SaveToFile(PathOf("named.pat")), FileOk);
    LearnPattern.Generate(1);
    ASSERT_EQ(LearnPattern.Count(), 1u);
    EXPECT_GE(LearnPattern.Samples()[0].Label, 1);
    EXPECT_LE(LearnPattern.Samples()[0].Label, 4);
    EXPECT_EQ(LearnPattern.GetFileName(), "");
}

TEST_F(GenerateTest, NeverYieldsClassZeroAndYieldsTheOtherFour)
{
    SensorErrors.SetMistakes(10, 5, 1);
    LearnPattern.Generate(2000);
    ASSERT_EQ(LearnPattern.Count(), 2000u);
    const std::vector<int> labels = Labels(LearnPattern);
    EXPECT_EQ(std::set<int>(labels.begin(), labels.end()), (std::set<int>{1, 2, 3, 4}));
}

TEST_F(GenerateTest, CountOfZeroOrLessEmptiesTheSet)
{
    // INT_MIN is included because negating it or taking it as an unsigned count would give a huge
    // number of samples.
    for (const std::int32_t n : {0, -1, INT_MIN})
    {
        SCOPED_TRACE(n);
        // Each round starts with a sample and a file name, so that there is something for Generate
        // to remove.
        LearnPattern.Add(TPatternElem{});
        ASSERT_EQ(LearnPattern.SaveToFile(PathOf("named.pat")), FileOk);
        const std::uint64_t state = GetRandomState();
        LearnPattern.Generate(n);
        EXPECT_EQ(LearnPattern.Count(), 0u);
        EXPECT_EQ(LearnPattern.GetFileName(), "");
        EXPECT_EQ(GetRandomState(), state); // nothing drawn
    }
}

TEST_F(GenerateTest, ReplacesTheSetInsteadOfExtendingIt)
{
    LearnPattern.Generate(5);
    LearnPattern.Generate(3);
    EXPECT_EQ(LearnPattern.Count(), 3u);
}

TEST_F(GenerateTest, FirstClassesFromStartAreGolden)
{
    // The first 31-bit draws are 346, 13854878 and 1621890440: modulo 4 they pick the two-point,
    // two-point and chamfer states.
    LearnPattern.Generate(3);
    EXPECT_EQ(Labels(LearnPattern), (std::vector<int>{3, 3, 1}));
}

TEST_F(GenerateTest, SameStartGivesTheSameClassesInTheSameOrder)
{
    LearnPattern.Generate(500);
    const std::vector<int> first = Labels(LearnPattern);
    SetRandomState(InitialRandomState);
    LearnPattern.Generate(500);
    EXPECT_EQ(Labels(LearnPattern), first);
}

TEST_F(GenerateTest, ReadingsAreTheSensorsForTheDrawnState)
{
    SensorErrors.SetMistakes(10, 5, 1);
    LearnPattern.Generate(300);
    const std::uint64_t after = GetRandomState();

    // Replays the draws: the class first, then the sensor's own noise for that state.
    SetRandomState(InitialRandomState);
    // The replay has to draw in the same order as Generate, class before noise, because one draw
    // out of place shifts all later ones. Equal end states then show that nothing extra was drawn.
    const TForceSensor sensor;
    ASSERT_EQ(LearnPattern.Count(), 300u);
    for (std::size_t i = 0; i < 300; ++i)
    {
        const ContactState state = GeneratedState(RandomBelow(4));
        const SensorReading expected = sensor.Read(state, SensorErrors.GetSpreads());
        const TPatternElem& actual = LearnPattern.Samples()[i];
        EXPECT_EQ(actual.Label, ClassOfState(state)) << "sample " << i;
        EXPECT_EQ(actual.Reading.Fx, expected.Fx) << "sample " << i;
        EXPECT_EQ(actual.Reading.Fz, expected.Fz) << "sample " << i;
        EXPECT_EQ(actual.Reading.My, expected.My) << "sample " << i;
    }
    EXPECT_EQ(GetRandomState(), after);
}

TEST_F(GenerateTest, WithoutSpreadsEachSampleDrawsOnce)
{
    // With zero spreads the sensor draws no noise, so 50 samples use up exactly 50 numbers.
    LearnPattern.Generate(50);
    const std::uint64_t after = GetRandomState();
    SetRandomState(InitialRandomState);
    for (int i = 0; i < 50; ++i)
        Random31();
    EXPECT_EQ(after, GetRandomState());
    // Undisturbed readings are the nominal ones of each class.
    const TForceSensor sensor;
    for (const TPatternElem& elem : LearnPattern.Samples())
    {
        // The label less one is the draw that led to it, which gives back the state the sample was
        // made from.
        const SensorReading nominal =
            sensor.Read(GeneratedState(static_cast<std::uint32_t>(elem.Label - 1)), {});
        EXPECT_EQ(elem.Reading.Fx, nominal.Fx);
        EXPECT_EQ(elem.Reading.Fz, nominal.Fz);
        EXPECT_EQ(elem.Reading.My, nominal.My);
    }
}
