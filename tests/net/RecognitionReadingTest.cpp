/*
 * Checks that a recognition tick takes exactly one sensor reading, classifies it and keeps it in
 * LastReading. The tests change the global peg state, sensor errors and generator, so the fixture
 * sets these up and puts the peg and the errors back.
 */
#include "NetFixture.h"
#include "common/Random.h"
#include "net/RecognitionNet.h"
#include "net/RecognitionSystem.h"
#include "samples/SensorErrorSettings.h"
#include "scene/Peg.h"

namespace
{
// The windows that show the recognition tick need the reading that was classified, not a second one:
// a second reading would draw other noise and move the generator on.
class RecognitionReadingTest : public NetFixture
{
  protected:
    // The base set-up resets the parameters, so the program's values must be applied after it. The
    // mistakes are not 0, so that readings draw noise and an extra one would move the generator.
    void SetUp() override
    {
        NetFixture::SetUp();
        UseProgramParams();
        SavedState = Peg.ReportedState;
        SensorErrors.SetMistakes(10, 20, 30);
    }
    void TearDown() override
    {
        Peg.ReportedState = SavedState;
        SensorErrors.Clear();
        NetFixture::TearDown();
    }

    TRecognitionSystem System;
    ContactState SavedState = ContactState::NoContact;
};

TEST_F(RecognitionReadingTest, LastReadingIsTheOneRecognised)
{
    EXPECT_EQ(System.LastReading.Fx, 0.0f);
    EXPECT_EQ(System.LastReading.Fz, 0.0f);
    EXPECT_EQ(System.LastReading.My, 0.0f);
    ASSERT_EQ(System.NewNet(12), 0);
    for (const ContactState state :
         {ContactState::LeftChamfer, ContactState::RightJamming, ContactState::NoContact})
    {
        Peg.ReportedState = state;
        // The expected reading is taken first, then the generator goes back to this state so that
        // Recognize draws the same noise. Ending at the same state afterwards proves that it read
        // once.
        const std::uint64_t before = GetRandomState();
        const SensorReading expected = System.Sensor.Read(state);
        const std::uint64_t after = GetRandomState();
        SetRandomState(before);

        const ContactClass recognised = System.Recognize();
        EXPECT_EQ(GetRandomState(), after) << "one reading per tick, " << int(state);
        EXPECT_EQ(Bits(System.LastReading.Fx), Bits(expected.Fx)) << int(state);
        EXPECT_EQ(Bits(System.LastReading.Fz), Bits(expected.Fz)) << int(state);
        EXPECT_EQ(Bits(System.LastReading.My), Bits(expected.My)) << int(state);

        TRecognitionNet& net = *System.GetNet();
        // Classifying the kept reading again must give the same class.
        net.SetInput(System.LastReading);
        EXPECT_EQ(net.Recognize(), recognised) << int(state);
    }
}

// Without a network the class is NoContactClass, yet the reading is still taken and kept.
TEST_F(RecognitionReadingTest, ReadingIsKeptWithoutANetwork)
{
    Peg.ReportedState = ContactState::LeftOnePoint;
    SensorErrors.Clear();
    EXPECT_EQ(System.Recognize(), NoContactClass);
    EXPECT_EQ(System.LastReading.Fx, 1.0f);
    EXPECT_EQ(Bits(System.LastReading.Fz), Bits(static_cast<float>(8.0 / 15.0)));
}
} // namespace
