// A pass in parts, and a training session worked in parts, against the same work done whole.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "NetFixture.h"
#include "net/Layer.h"
#include "net/NetParams.h"
#include "net/RecognitionNet.h"
#include "net/RecognitionSystem.h"
#include "net/TrainingSession.h"
#include "samples/LearnPattern.h"

namespace
{
constexpr std::uint32_t SetLength = 45;

class TrainingPartsTest : public NetFixture
{
  protected:
    void SetUp() override
    {
        NetFixture::SetUp();
        UseProgramParams();
        LearnPattern.Clear();
        // Samples of every class near the nominal readings, and every ninth one labelled with no class.
        for (std::uint32_t i = 0; i < SetLength; ++i)
        {
            const auto label = static_cast<std::int8_t>(i % 9 == 8 ? 7 : i % ContactClassCount);
            const float shift = 0.01f * static_cast<float>(i % 7);
            LearnPattern.Add(TPatternElem{label, SensorReading{0.2f * label - 0.4f + shift,
                                                               0.5f - 0.1f * label, 0.05f * label - shift}});
        }
    }
    void TearDown() override
    {
        LearnPattern.Clear();
        NetFixture::TearDown();
    }
};

// How each case prepares a fresh 3-5-6 network before its passes.
struct TPassCase
{
    const char* Name;
    std::function<void(TRecognitionSystem&)> Prepare;
};

const TPassCase PassCases[] = {
    {"plain passes", [](TRecognitionSystem&) {}},
    // A tolerance this wide is met as soon as the three warm-up steps are made: the pass finishes inside.
    {"finishes inside a pass",
     [](TRecognitionSystem& system) {
         SetTolerance(1.0f);
         system.GetNet()->SetStepsLeft(3);
     }},
    // Weights this large overflow the first step: the pass is undone.
    {"diverges",
     [](TRecognitionSystem& system) {
         TRecognitionNet& net = *system.GetNet();
         for (std::uint32_t i = 1; i < net.LayerCount; ++i)
             for (std::uint32_t j = 0; j < net.GetLayer(i)->NeuronCount; ++j)
                 for (std::uint32_t k = 0; k < net.GetLayer(i)->InputCount; ++k)
                     net.GetLayer(i)->SetWeight(j, k, 3e38f);
     }},
};

// A fresh 3-5-6 network from the generator's first state, as the case prepares it.
void StartCase(TRecognitionSystem& system, const TPassCase& c)
{
    ResetNetParams();
    UseProgramParams();
    SetRandomState(InitialRandomState);
    EXPECT_EQ(system.NewNet(5), NewNetOk);
    c.Prepare(system);
}

// What a pass leaves that anyone can see.
struct TPassTrace
{
    int Result;
    std::uint64_t Steps;
    std::uint32_t ExcessBits;
    bool Modified;
    std::string Net;
    bool operator==(const TPassTrace&) const = default;
};

TPassTrace Trace(const TRecognitionSystem& system, int result)
{
    return {result, system.GetPassSteps(), Bits(LastExcess), system.IsNetModified(),
            system.GetNet()->Format()};
}

std::vector<TPassTrace> RunPasses(const TPassCase& c, std::uint32_t part)
{
    TRecognitionSystem system;
    StartCase(system, c);
    std::vector<TPassTrace> traces;
    for (int pass = 0; pass < 4; ++pass)
    {
        int result = LearnUnderWay;
        if (part == 0)
            result = system.LearnPass();
        else
        {
            system.BeginPass();
            for (std::uint32_t calls = 0; result == LearnUnderWay && calls <= SetLength; ++calls)
                result = system.ContinuePass(part);
        }
        traces.push_back(Trace(system, result));
        if (result != LearnNotFinished)
            break;
    }
    return traces;
}

TEST_F(TrainingPartsTest, APassInPartsIsTheWholePassBitForBit)
{
    for (const TPassCase& c : PassCases)
    {
        const std::vector<TPassTrace> whole = RunPasses(c, 0);
        ASSERT_FALSE(whole.empty());
        for (const std::uint32_t part : {1u, 2u, 7u, SetLength - 1, SetLength, SetLength + 1, UINT32_MAX})
            EXPECT_TRUE(RunPasses(c, part) == whole) << c.Name << ", parts of " << part;
    }
    EXPECT_EQ(RunPasses(PassCases[1], 0).front().Result, LearnFinished);
    EXPECT_EQ(RunPasses(PassCases[2], 0).front().Result, LearnDiverged);
}

TEST_F(TrainingPartsTest, AnAbandonedPassLeavesEverythingAsBefore)
{
    TRecognitionSystem system;
    ASSERT_EQ(system.NewNet(5), NewNetOk);
    ASSERT_EQ(system.LearnPass(), LearnNotFinished);
    system.RestoreNetModified(false);
    const std::string before = system.GetNet()->Format();
    const std::int32_t stepsLeft = system.GetNet()->GetStepsLeft();
    LastExcess = 0.125f;
    system.BeginPass();
    ASSERT_EQ(system.ContinuePass(20), LearnUnderWay);
    EXPECT_TRUE(system.IsPassUnderWay());
    system.AbandonPass();
    EXPECT_FALSE(system.IsPassUnderWay());
    EXPECT_EQ(system.GetNet()->Format(), before);
    EXPECT_EQ(system.GetNet()->GetStepsLeft(), stepsLeft);
    EXPECT_EQ(Bits(LastExcess), Bits(0.125f));
    EXPECT_FALSE(system.IsNetModified());
    EXPECT_EQ(system.ContinuePass(20), LearnNotFinished) << "no pass under way";
    EXPECT_EQ(system.GetPassSteps(), 0u);
}

TEST_F(TrainingPartsTest, ANewNetworkOrAShorterSetEndsThePassUnderWay)
{
    TRecognitionSystem system;
    ASSERT_EQ(system.NewNet(5), NewNetOk);
    system.BeginPass();
    ASSERT_EQ(system.ContinuePass(10), LearnUnderWay);
    ASSERT_EQ(system.NewNet(3), NewNetOk);
    EXPECT_FALSE(system.IsPassUnderWay());
    EXPECT_EQ(system.ContinuePass(10), LearnNotFinished);

    // Samples deleted between two parts: the pass ends where the set now ends.
    system.BeginPass();
    ASSERT_EQ(system.ContinuePass(30), LearnUnderWay);
    std::vector<std::uint32_t> places;
    for (std::uint32_t i = 10; i < SetLength; ++i)
        places.push_back(i);
    LearnPattern.Delete(places);
    EXPECT_EQ(system.ContinuePass(5), LearnNotFinished);
    EXPECT_FALSE(system.IsPassUnderWay());
}

// The figures of a report that do not depend on the clock.
struct TReportTrace
{
    std::uint32_t Pass;
    std::uint64_t Steps;
    int Result;
    bool Plotted;
    bool Defined;
    double Recognised;
    TrainingOutcome Outcome;
    bool operator==(const TReportTrace&) const = default;
};

TReportTrace Trace(const TPassReport& report)
{
    return {report.Pass,
            report.Steps,
            report.Result,
            report.Plotted,
            report.Recognised.Defined,
            report.Recognised.Value,
            report.Outcome};
}

struct TSessionTrace
{
    std::vector<TReportTrace> Reports;
    std::string Net;
    TrainingOutcome Outcome;
    bool operator==(const TSessionTrace&) const = default;
};

// A run limited to three passes and then two single passes, whole (part 0) or worked in parts.
TSessionTrace RunSession(const TPassCase& c, std::uint32_t part)
{
    TRecognitionSystem system;
    StartCase(system, c);
    TTrainingSession session(system, LearnPattern, [] { return 0.0; });
    session.SetPassLimit(3);
    session.Start();
    TSessionTrace trace;
    TPassReport report;
    if (part == 0)
        while (session.Tick(report))
            trace.Reports.push_back(Trace(report));
    else
        for (int calls = 0; calls < 1000; ++calls)
        {
            const TrainingWork work = session.Work(part, report);
            if (work == TrainingWork::Idle)
                break;
            if (work == TrainingWork::PassEnded)
                trace.Reports.push_back(Trace(report));
        }
    for (int step = 0; step < 2; ++step)
        if (part == 0)
            trace.Reports.push_back(Trace(session.Step()));
        else
        {
            session.BeginStep();
            TrainingWork work = TrainingWork::UnderWay;
            for (int calls = 0; work == TrainingWork::UnderWay && calls < 1000; ++calls)
                work = session.Work(part, report);
            EXPECT_EQ(work, TrainingWork::PassEnded);
            trace.Reports.push_back(Trace(report));
        }
    trace.Net = system.GetNet()->Format();
    trace.Outcome = session.GetOutcome();
    return trace;
}

TEST_F(TrainingPartsTest, ASessionWorkedInPartsGivesTheReportsAndTheNetworkOfTicksAndSteps)
{
    for (const TPassCase& c : PassCases)
    {
        const TSessionTrace whole = RunSession(c, 0);
        ASSERT_EQ(whole.Reports.size(), &c == &PassCases[0] ? 5u : 3u) << c.Name;
        for (const std::uint32_t part : {1u, 7u, SetLength, UINT32_MAX})
            EXPECT_TRUE(RunSession(c, part) == whole) << c.Name << ", parts of " << part;
    }
}

TEST_F(TrainingPartsTest, TheSharesRecognisedLeaveTheNeuronsAsTheLastStepLeftThem)
{
    // The file of a network trained in the dialog is the file of the same passes without the dialog.
    TRecognitionSystem plain;
    ASSERT_EQ(plain.NewNet(5), NewNetOk);
    SetRandomState(InitialRandomState);
    TRecognitionSystem shown;
    ASSERT_EQ(shown.NewNet(5), NewNetOk);
    TTrainingSession session(shown, LearnPattern);
    session.Start();
    TPassReport report;
    for (int pass = 0; pass < 3; ++pass)
    {
        ASSERT_EQ(plain.LearnPass(), LearnNotFinished);
        ASSERT_TRUE(session.Tick(report));
        ASSERT_TRUE(report.Recognised.Defined);
        EXPECT_EQ(shown.GetNet()->Format(), plain.GetNet()->Format()) << "pass " << pass + 1;
    }
}

TEST_F(TrainingPartsTest, StopPauseAndStepMeetAPassUnderWay)
{
    TRecognitionSystem system;
    ASSERT_EQ(system.NewNet(5), NewNetOk);
    TTrainingSession session(system, LearnPattern);
    session.Start();
    TPassReport report;
    while (session.Work(10, report) != TrainingWork::PassEnded)
        ;
    const std::string afterOne = system.GetNet()->Format();

    // Stop in the middle of the training: the network of the last whole pass, no pass counted.
    ASSERT_EQ(session.Work(10, report), TrainingWork::UnderWay);
    session.Stop();
    EXPECT_FALSE(session.IsPassUnderWay());
    EXPECT_EQ(session.GetOutcome(), TrainingOutcome::Stopped);
    EXPECT_EQ(session.GetPasses(), 1u);
    EXPECT_EQ(system.GetNet()->Format(), afterOne);
    EXPECT_EQ(session.Work(10, report), TrainingWork::Idle);

    // Pause in the middle: the pass goes on whole, then nothing more.
    session.Start();
    ASSERT_EQ(session.Work(10, report), TrainingWork::UnderWay);
    session.Pause();
    TrainingWork work = TrainingWork::UnderWay;
    while (work == TrainingWork::UnderWay)
        work = session.Work(10, report);
    EXPECT_EQ(work, TrainingWork::PassEnded);
    EXPECT_EQ(report.Pass, 2u);
    EXPECT_EQ(session.GetState(), TrainingState::Paused);
    EXPECT_EQ(session.Work(10, report), TrainingWork::Idle);

    // Stop while the pass's share is being recognised: the pass ends whole with its figures.
    session.Continue();
    while (session.Work(SetLength, report) == TrainingWork::UnderWay && system.IsPassUnderWay())
        ;
    ASSERT_TRUE(session.IsPassUnderWay()) << "recognising";
    session.Stop();
    while ((work = session.Work(10, report)) == TrainingWork::UnderWay)
        ;
    EXPECT_EQ(work, TrainingWork::PassEnded);
    EXPECT_EQ(report.Pass, 3u);
    EXPECT_TRUE(report.Recognised.Defined);
    EXPECT_EQ(session.GetOutcome(), TrainingOutcome::Stopped);

    // A step while a pass is under way makes that pass the step.
    session.Start();
    ASSERT_EQ(session.Work(10, report), TrainingWork::UnderWay);
    session.BeginStep();
    while ((work = session.Work(10, report)) == TrainingWork::UnderWay)
        ;
    EXPECT_EQ(report.Pass, 4u);
    EXPECT_EQ(session.GetState(), TrainingState::Paused);
}
} // namespace
