/*
 * Drives training pass by pass as a state machine: State says whether passes may run, and Phase
 * says where the pass under way stands. Tick, Step and Work all go through WorkPart, which trains
 * through System.ContinuePass and then classifies the sample set in chunks. Report gathers the
 * figures between those calls, and EndPass copies it to the caller and decides whether the session
 * ends. Training time is the closed stretches in Seconds plus, while Running, the time since
 * RunningSince.
 */
#include "net/TrainingSession.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <utility>

#include "net/NeuronValues.h"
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
    // A session already running keeps its RunningSince, so a restart loses none of the stretch
    // under way. Passes and Steps stay as well: they count for the session, not the run.
    if (State != TrainingState::Running)
        RunningSince = Clock();
    State = TrainingState::Running;
    Outcome = TrainingOutcome::None;
    RunPasses = 0;
    // Withdraws a Stop that was waiting for a recognition to end; otherwise the old pass would end
    // the new run.
    StopAfterPass = false;
}

void TTrainingSession::Pause()
{
    if (State != TrainingState::Running)
        return;
    // Adds the stretch before the state changes, because from then on GetSeconds returns Seconds
    // alone.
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
    if (State != TrainingState::Running && State != TrainingState::Paused)
        return;
    // The training of the pass has ended: the network is whole, and the pass ends with its figures.
    if (Phase == TPassPhase::Recognising)
    {
        // The state stays as it is until EndPass reads this flag, so the caller has to go on
        // calling Work before the session becomes Ended.
        StopAfterPass = true;
        return;
    }
    if (Phase == TPassPhase::Training)
    {
        // Passes and Steps need no correction, since WorkPart adds to them only once the training
        // of a pass has ended.
        System.AbandonPass();
        Phase = TPassPhase::None;
    }
    End(TrainingOutcome::Stopped);
}

bool TTrainingSession::Tick(TPassReport& report)
{
    if (State != TrainingState::Running)
        return false;
    TrainingWork work = TrainingWork::UnderWay;
    while (work == TrainingWork::UnderWay)
        work = WorkPart(UINT32_MAX, report);
    // Idle ends the loop too: the limit was used up before this tick, WorkPart has ended the
    // session and the report is untouched.
    return work == TrainingWork::PassEnded;
}

void TTrainingSession::BeginStep()
{
    if (State == TrainingState::Running)
        LeaveRunning();
    // A paused or running session keeps RunPasses, so single passes use up its limit: with a limit
    // of 5, three passes and two steps leave nothing for Continue to run.
    if (State == TrainingState::Waiting || State == TrainingState::Ended)
    {
        RunPasses = 0;
        Outcome = TrainingOutcome::None;
    }
    State = TrainingState::Paused;
    // A pass already under way becomes the step, and EndPass then does not hold it against the
    // limit.
    if (Phase == TPassPhase::None)
        BeginPass(true);
    else
        PassIsStep = true;
}

TPassReport TTrainingSession::Step()
{
    BeginStep();
    // Read after BeginStep, which has closed any running stretch, so that no time counts twice.
    const double began = Clock();
    TPassReport report;
    while (WorkPart(UINT32_MAX, report) == TrainingWork::UnderWay)
        ;
    Seconds += Clock() - began;
    // EndPass filled in the time without this step, which has been added only now.
    report.Seconds = Seconds;
    return report;
}

TrainingWork TTrainingSession::Work(std::uint32_t samples, TPassReport& report)
{
    // While running, the running stretch holds the time; otherwise each part counts its own.
    const bool running = State == TrainingState::Running;
    // The state is read before WorkPart because that part may end the session, and End then adds
    // the running stretch itself.
    const double began = running ? 0.0 : Clock();
    const TrainingWork work = WorkPart(samples, report);
    if (!running && work != TrainingWork::Idle)
    {
        Seconds += Clock() - began;
        report.Seconds = GetSeconds();
    }
    return work;
}

void TTrainingSession::SetPassLimit(std::uint32_t passes)
{
    PassLimit = passes;
}

double TTrainingSession::GetSeconds() const
{
    return State == TrainingState::Running ? Seconds + (Clock() - RunningSince) : Seconds;
}

void TTrainingSession::BeginPass(bool step)
{
    System.BeginPass();
    Phase = TPassPhase::Training;
    PassIsStep = step;
}

TrainingWork TTrainingSession::WorkPart(std::uint32_t samples, TPassReport& report)
{
    if (Phase == TPassPhase::None)
    {
        if (State != TrainingState::Running)
            return TrainingWork::Idle;
        // Steps taken while paused may have used up the run's passes already.
        if (PassLimit != 0 && RunPasses >= PassLimit)
        {
            End(TrainingOutcome::LimitReached);
            return TrainingWork::Idle;
        }
        BeginPass(false);
    }
    const std::uint32_t part = samples > 0 ? samples : 1;
    if (Phase == TPassPhase::Training)
    {
        const int result = System.ContinuePass(part);
        if (result == LearnUnderWay)
            return TrainingWork::UnderWay;
        Report = TPassReport{};
        Report.Result = result;
        // A pass counts however it ended, diverged or without memory included. GetPassSteps covers
        // this pass alone, so the session's total grows by it once.
        ++Passes;
        ++RunPasses;
        Steps += System.GetPassSteps();
        Report.Pass = Passes;
        Report.Steps = Steps;
        Report.Outcome = OutcomeOfPass(result, System.GetPassSteps());
        // A diverged pass has put the network back, and the others leave nothing new to show.
        Report.Plotted =
            Report.Outcome == TrainingOutcome::None || Report.Outcome == TrainingOutcome::Finished;
        if (!Report.Plotted || System.GetNet() == nullptr)
            return EndPass(report);
        KeepNeuronValues();
        Recognition = TConfusion{};
        RecogniseNext = 0;
        // A Finished outcome waits in Report until the recognition is done; only EndPass ends the
        // session with it.
        Phase = TPassPhase::Recognising;
        return TrainingWork::UnderWay;
    }
    TRecognitionNet* net = System.GetNet();
    const std::vector<TPatternElem>& set = Samples.Samples();
    // A network put in meanwhile was not trained by this pass, so the pass has no share to show.
    if (net != RecognisedNet)
        return EndPass(report);
    if (RecogniseNext < set.size())
    {
        // The last chunk is cut to what is left: 1000 samples in parts of 300 go as 300, 300, 300
        // and 100, and the call that takes the 100 also ends the pass.
        const std::size_t count = std::min<std::size_t>(part, set.size() - RecogniseNext);
        Recognition.Add(ClassifySamples(*net, set.data() + RecogniseNext, count));
        RecogniseNext += count;
        if (RecogniseNext < set.size())
            return TrainingWork::UnderWay;
    }
    Report.Recognised = Accuracy(Recognition);
    RestoreNeuronValues();
    return EndPass(report);
}

TrainingWork TTrainingSession::EndPass(TPassReport& report)
{
    Phase = TPassPhase::None;
    // The pass's own outcome comes before a waiting Stop, and Stop before the limit: a pass that
    // meets the stop test after Stop was pressed still ends the session as Finished.
    if (Report.Outcome != TrainingOutcome::None)
        End(Report.Outcome);
    else if (StopAfterPass)
        End(TrainingOutcome::Stopped);
    else if (!PassIsStep && State == TrainingState::Running && PassLimit != 0 && RunPasses >= PassLimit)
    {
        End(TrainingOutcome::LimitReached);
        Report.Outcome = TrainingOutcome::LimitReached;
    }
    StopAfterPass = false;
    // End may have closed the running stretch already; GetSeconds fits both cases.
    Report.Seconds = GetSeconds();
    report = Report;
    return TrainingWork::PassEnded;
}

void TTrainingSession::KeepNeuronValues()
{
    // Set before the copy is tried, because WorkPart compares it with the current network even
    // when there was no memory for the values.
    RecognisedNet = System.GetNet();
    NeuronValues.clear();
    KeptNeuronValues = false;
    try
    {
        VisitNeuronValues(*System.GetNet(), [&](float v, auto) { NeuronValues.push_back(v); });
        KeptNeuronValues = true;
    }
    catch (const std::bad_alloc&)
    {
        // Without the copy the neurons keep what the recognition leaves, as after any recognition.
        NeuronValues.clear();
    }
}

void TTrainingSession::RestoreNeuronValues()
{
    if (!KeptNeuronValues)
        return;
    // Only into a network of the same neurons as the one they were taken from.
    std::size_t count = 0;
    VisitNeuronValues(*System.GetNet(), [&](float, auto) { ++count; });
    if (count != NeuronValues.size())
        return;
    // Relies on VisitNeuronValues taking the neurons in the same order as when the values were
    // kept.
    std::size_t next = 0;
    VisitNeuronValues(*System.GetNet(), [&](float, auto set) { set(NeuronValues[next++]); });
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
    // RunningSince is not moved, so a second call in the same stretch would add it twice; callers
    // call this only while Running and then set another state.
    Seconds += Clock() - RunningSince;
}
