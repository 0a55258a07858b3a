#include "net/TrainingSession.h"

#include <chrono>
#include <utility>

#include "net/RecognitionNet.h"
#include "net/RecognitionSystem.h"
#include "samples/LearnPattern.h"

TrainingOutcome OutcomeOfPass(int result, std::uint64_t passSteps)
{
    switch (result)
    {
    case LearnFinished:
        return TrainingOutcome::Finished;
    case LearnDiverged:
        return TrainingOutcome::Diverged;
    case LearnOutOfMemory:
        return TrainingOutcome::OutOfMemory;
    default:
        // A pass that neither finished nor made a step never will: no sample has a class from 0 to 4.
        return passSteps == 0 ? TrainingOutcome::NothingToLearn : TrainingOutcome::None;
    }
}

TTrainingSession::TTrainingSession(TRecognitionSystem& system, const TLearnPattern& samples, TClock clock)
    : System(system), Samples(samples), Clock(std::move(clock))
{
}

double TTrainingSession::SteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void TTrainingSession::Start()
{
    if (State != TrainingState::Running)
        RunningSince = Clock();
    State = TrainingState::Running;
    Outcome = TrainingOutcome::None;
    RunPasses = 0;
}

void TTrainingSession::Pause()
{
    if (State != TrainingState::Running)
        return;
    LeaveRunning();
    State = TrainingState::Paused;
}

void TTrainingSession::Continue()
{
    if (State != TrainingState::Paused)
        return;
    RunningSince = Clock();
    State = TrainingState::Running;
}

void TTrainingSession::Stop()
{
    if (State == TrainingState::Running || State == TrainingState::Paused)
        End(TrainingOutcome::Stopped);
}

bool TTrainingSession::Tick(TPassReport& report)
{
    if (State != TrainingState::Running)
        return false;
    // Steps taken while paused may have used up the run's passes already.
    if (PassLimit != 0 && RunPasses >= PassLimit)
    {
        End(TrainingOutcome::LimitReached);
        return false;
    }
    report = RunPass();
    if (report.Outcome == TrainingOutcome::None && PassLimit != 0 && RunPasses >= PassLimit)
    {
        End(TrainingOutcome::LimitReached);
        report.Outcome = TrainingOutcome::LimitReached;
    }
    report.Seconds = GetSeconds();
    return true;
}

TPassReport TTrainingSession::Step()
{
    if (State == TrainingState::Running)
        LeaveRunning();
    if (State == TrainingState::Waiting || State == TrainingState::Ended)
    {
        RunPasses = 0;
        Outcome = TrainingOutcome::None;
    }
    State = TrainingState::Paused;
    const double began = Clock();
    TPassReport report = RunPass();
    Seconds += Clock() - began;
    report.Seconds = Seconds;
    return report;
}

void TTrainingSession::SetPassLimit(std::uint32_t passes)
{
    PassLimit = passes;
}

double TTrainingSession::GetSeconds() const
{
    return State == TrainingState::Running ? Seconds + (Clock() - RunningSince) : Seconds;
}

TPassReport TTrainingSession::RunPass()
{
    TPassReport report;
    report.Result = System.LearnPass();
    ++Passes;
    ++RunPasses;
    Steps += System.GetPassSteps();
    report.Pass = Passes;
    report.Steps = Steps;
    report.Outcome = OutcomeOfPass(report.Result, System.GetPassSteps());
    // A diverged pass has put the network back, and the others leave nothing new to show.
    report.Plotted = report.Outcome == TrainingOutcome::None || report.Outcome == TrainingOutcome::Finished;
    if (report.Plotted && System.GetNet() != nullptr)
        report.Recognised = Accuracy(ClassifySamples(*System.GetNet(), Samples.Samples()));
    if (report.Outcome != TrainingOutcome::None)
        End(report.Outcome);
    return report;
}

void TTrainingSession::End(TrainingOutcome outcome)
{
    if (State == TrainingState::Running)
        LeaveRunning();
    State = TrainingState::Ended;
    Outcome = outcome;
}

void TTrainingSession::LeaveRunning()
{
    Seconds += Clock() - RunningSince;
}
