#include <string>
#include <vector>

#include "NetFixture.h"
#include "common/TextFile.h"
#include "net/Layer.h"
#include "net/RecognitionNet.h"
#include "net/RecognitionSystem.h"
#include "net/TrainingSession.h"
#include "samples/LearnPattern.h"
#include "tests/TempFolder.h"

namespace
{
// A session on its own recognition system and the program's sample set, with a clock the test sets.
class TrainingSessionTest : public NetFixture
{
  protected:
    void SetUp() override
    {
        NetFixture::SetUp();
        UseProgramParams();
        LearnPattern.Clear();
    }
    void TearDown() override
    {
        LearnPattern.Clear();
        NetFixture::TearDown();
    }
    // Samples of every class with readings near the nominal ones, so that a pass makes steps.
    static void AddSamples(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            const auto label = static_cast<std::int8_t>(i % ContactClassCount);
            const float shift = 0.01f * static_cast<float>(i % 7);
            LearnPattern.Add(TPatternElem{label, SensorReading{0.2f * label - 0.4f + shift,
                                                               0.5f - 0.1f * label, 0.05f * label - shift}});
        }
    }
    // The share that one Recognize per sample gives, the way the main window classifies.
    double RecognisedOneByOne()
    {
        TRecognitionNet& net = *System.GetNet();
        int correct = 0;
        for (const TPatternElem& elem : LearnPattern.Samples())
        {
            net.SetInput(elem.Reading);
            correct += net.Recognize() == elem.Label ? 1 : 0;
        }
        return static_cast<double>(correct) / static_cast<double>(LearnPattern.Count());
    }
    TTrainingSession MakeSession()
    {
        return TTrainingSession(System, LearnPattern, [this] { return Now; });
    }

    TRecognitionSystem System;
    double Now = 100.0; // seconds on the test's clock
};

TEST(TrainingOutcomeTest, PassResultsEndTheSessionAsTheyShould)
{
    struct TCase
    {
        int Result;
        std::uint64_t Steps;
        TrainingOutcome Outcome;
    };
    const TCase cases[] = {
        {LearnFinished, 0, TrainingOutcome::Finished}, {LearnFinished, 7, TrainingOutcome::Finished},
        {LearnNotFinished, 12, TrainingOutcome::None}, {LearnNotFinished, 0, TrainingOutcome::NothingToLearn},
        {LearnDiverged, 3, TrainingOutcome::Diverged}, {LearnOutOfMemory, 0, TrainingOutcome::OutOfMemory},
        {LearnStopped, 5, TrainingOutcome::None},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(OutcomeOfPass(c.Result, c.Steps), c.Outcome)
            << c.Result << " after " << c.Steps << " steps";
}

TEST_F(TrainingSessionTest, TicksRunPassesOnlyWhileRunning)
{
    ASSERT_EQ(System.NewNet(3), 0);
    AddSamples(10);
    TTrainingSession session = MakeSession();
    TPassReport report;
    EXPECT_FALSE(session.Tick(report)) << "waiting";
    EXPECT_EQ(System.GetNet()->GetStepsLeft(), 18);

    session.Start();
    ASSERT_TRUE(session.Tick(report));
    EXPECT_EQ(report.Pass, 1u);
    EXPECT_EQ(report.Steps, 10u) << "warm-up: one step per sample";
    EXPECT_TRUE(report.Plotted);
    EXPECT_EQ(report.Outcome, TrainingOutcome::None);
    ASSERT_TRUE(report.Recognised.Defined);
    EXPECT_DOUBLE_EQ(report.Recognised.Value, RecognisedOneByOne());

    session.Pause();
    EXPECT_EQ(session.GetState(), TrainingState::Paused);
    const std::string paused = System.GetNet()->Format();
    EXPECT_FALSE(session.Tick(report));
    EXPECT_EQ(System.GetNet()->Format(), paused) << "a tick while paused trains nothing";
    EXPECT_EQ(session.GetPasses(), 1u);

    session.Continue();
    ASSERT_TRUE(session.Tick(report));
    EXPECT_EQ(report.Pass, 2u);
    EXPECT_EQ(report.Steps, 10u + System.GetPassSteps());
}

TEST_F(TrainingSessionTest, TimeCountsRunningAndSinglePassesButNotPauses)
{
    ASSERT_EQ(System.NewNet(3), 0);
    AddSamples(5);
    TTrainingSession session = MakeSession();
    session.Start();
    Now += 3.0;
    TPassReport report;
    ASSERT_TRUE(session.Tick(report));
    EXPECT_DOUBLE_EQ(report.Seconds, 3.0);
    session.Pause();
    Now += 50.0; // paused
    EXPECT_DOUBLE_EQ(session.GetSeconds(), 3.0);
    session.Continue();
    Now += 2.0;
    ASSERT_TRUE(session.Tick(report));
    EXPECT_DOUBLE_EQ(report.Seconds, 5.0);
    session.Stop();
    Now += 10.0;
    EXPECT_DOUBLE_EQ(session.GetSeconds(), 5.0) << "stopped";

    // A single pass counts the time the pass itself takes: here the clock moves one second per look.
    TTrainingSession stepping(System, LearnPattern, [this] { return Now += 1.0; });
    EXPECT_DOUBLE_EQ(stepping.Step().Seconds, 1.0);
    EXPECT_DOUBLE_EQ(stepping.Step().Seconds, 2.0);
}

TEST_F(TrainingSessionTest, StepRunsOnePassAndLeavesTheSessionPaused)
{
    ASSERT_EQ(System.NewNet(3), 0);
    AddSamples(4);
    TTrainingSession session = MakeSession();
    for (const TrainingState before : {TrainingState::Waiting, TrainingState::Paused, TrainingState::Running})
    {
        if (before == TrainingState::Running)
            session.Start();
        ASSERT_EQ(session.GetState(), before);
        const std::uint32_t passes = session.GetPasses();
        const TPassReport report = session.Step();
        EXPECT_EQ(report.Pass, passes + 1);
        EXPECT_EQ(session.GetState(), TrainingState::Paused);
    }
}

TEST_F(TrainingSessionTest, StopKeepsTheNetworkOfTheLastWholePass)
{
    ASSERT_EQ(System.NewNet(2), 0);
    AddSamples(20);
    TTrainingSession session = MakeSession();
    session.Start();
    TPassReport report;
    ASSERT_TRUE(session.Tick(report));
    ASSERT_TRUE(session.Tick(report));
    const std::string afterTwo = System.GetNet()->Format();
    session.Stop();
    EXPECT_EQ(session.GetState(), TrainingState::Ended);
    EXPECT_EQ(session.GetOutcome(), TrainingOutcome::Stopped);
    EXPECT_FALSE(session.Tick(report));
    EXPECT_EQ(System.GetNet()->Format(), afterTwo);

    // A new run goes on from there: the passes and steps of the session add up.
    session.Start();
    EXPECT_EQ(session.GetOutcome(), TrainingOutcome::None);
    ASSERT_TRUE(session.Tick(report));
    EXPECT_EQ(report.Pass, 3u);
    EXPECT_EQ(session.GetRunPasses(), 1u);
}

TEST_F(TrainingSessionTest, PassLimitEndsEachRunAndSaysSo)
{
    // Two hidden neurons cannot fit five classes: the stop test never succeeds, and only the limit
    // ends the training.
    ASSERT_EQ(System.NewNet(2), 0);
    AddSamples(40);
    TTrainingSession session = MakeSession();
    session.SetPassLimit(3);
    session.Start();
    std::vector<TrainingOutcome> outcomes;
    TPassReport report;
    while (session.Tick(report))
        outcomes.push_back(report.Outcome);
    EXPECT_EQ(outcomes, (std::vector<TrainingOutcome>{TrainingOutcome::None, TrainingOutcome::None,
                                                      TrainingOutcome::LimitReached}));
    EXPECT_TRUE(report.Plotted);
    EXPECT_EQ(session.GetOutcome(), TrainingOutcome::LimitReached);
    const std::string atLimit = System.GetNet()->Format();
    EXPECT_FALSE(session.Tick(report));
    EXPECT_EQ(System.GetNet()->Format(), atLimit);

    // The next run makes as many passes again.
    session.Start();
    while (session.Tick(report))
    {
    }
    EXPECT_EQ(session.GetPasses(), 6u);
    EXPECT_EQ(session.GetOutcome(), TrainingOutcome::LimitReached);

    // Single passes count towards the run they belong to: a continued run that has used up its passes
    // ends at the next tick without a pass.
    session.SetPassLimit(2);
    session.Step();
    session.Step();
    session.Continue();
    EXPECT_FALSE(session.Tick(report));
    EXPECT_EQ(session.GetOutcome(), TrainingOutcome::LimitReached);
    EXPECT_EQ(session.GetPasses(), 8u);

    // No limit: the same network goes on pass after pass.
    session.SetPassLimit(0);
    session.Start();
    for (int pass = 0; pass < 20; ++pass)
    {
        ASSERT_TRUE(session.Tick(report));
        EXPECT_EQ(report.Outcome, TrainingOutcome::None) << "pass " << report.Pass;
    }
}

TEST_F(TrainingSessionTest, TrainingEndsByItsOwnRules)
{
    // An opened network is tested before its first step; a network of no change is stable at once.
    ASSERT_EQ(System.NewNet(3), 0);
    AddSamples(5);
    TTempFolder dir;
    ASSERT_EQ(System.SaveNet(dir.File("net.img")), FileOk);
    ASSERT_EQ(System.OpenNet(dir.File("net.img")), FileOk);
    TTrainingSession session = MakeSession();
    session.Start();
    TPassReport report;
    ASSERT_TRUE(session.Tick(report));
    EXPECT_EQ(report.Outcome, TrainingOutcome::Finished);
    EXPECT_TRUE(report.Plotted);
    EXPECT_EQ(session.GetState(), TrainingState::Ended);
    EXPECT_FALSE(session.Tick(report));

    // Without a sample of a class there is nothing to learn, and nothing to plot.
    LearnPattern.Clear();
    LearnPattern.Add(TPatternElem{7, SensorReading{0.1f, 0.2f, 0.3f}});
    ASSERT_EQ(System.NewNet(3), 0);
    session.Start();
    ASSERT_TRUE(session.Tick(report));
    EXPECT_EQ(report.Outcome, TrainingOutcome::NothingToLearn);
    EXPECT_FALSE(report.Plotted);
    EXPECT_FALSE(report.Recognised.Defined);

    // Weights this large overflow the first step: the pass is undone and the session ends.
    AddSamples(1);
    TRecognitionNet& net = *System.GetNet();
    for (std::uint32_t i = 1; i < net.LayerCount; ++i)
        for (std::uint32_t j = 0; j < net.GetLayer(i)->NeuronCount; ++j)
            for (std::uint32_t k = 0; k < net.GetLayer(i)->InputCount; ++k)
                net.GetLayer(i)->SetWeight(j, k, 3e38f);
    const std::string before = net.Format();
    session.Start();
    ASSERT_TRUE(session.Tick(report));
    EXPECT_EQ(report.Outcome, TrainingOutcome::Diverged);
    EXPECT_FALSE(report.Plotted);
    EXPECT_EQ(System.GetNet()->Format(), before);
}
} // namespace
