#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "net/Evaluation.h"

class TLearnPattern;
class TRecognitionSystem;

// Where a training session stands. Passes run only while Running, one per tick, or one at a time by
// Step.
enum class TrainingState : int
{
    Waiting = 0, // nothing run yet
    Running = 1, // every tick runs a pass
    Paused = 2,  // ticks run nothing; Continue or Step go on
    Ended = 3,   // a pass ended the training or the teacher stopped it; Outcome says why
};

// Why a session ended.
enum class TrainingOutcome : int
{
    None = 0,           // the session has not ended
    Finished = 1,       // the stop test succeeded: every weight change of the last step is within tolerance
    Stopped = 2,        // the teacher stopped it between two passes
    LimitReached = 3,   // the run made as many passes as the limit allows
    Diverged = 4,       // a step gave a value that is not finite; the network is back as before that pass
    OutOfMemory = 5,    // no memory to keep the network's state before the pass; no step was made
    NothingToLearn = 6, // no sample has a class from 0 to 4, so no pass will ever make a step
};

// The figures after one pass.
struct TPassReport
{
    std::uint32_t Pass = 0;  // 0; passes run since the session began, this one included
    std::uint64_t Steps = 0; // 0; training steps since the session began
    double Seconds = 0.0;    // 0; training time so far: running and single passes, not pauses
    TRatio Recognised;       // undefined; share of the training set the network recognises now
    int Result = 1;          // LearnNotFinished; what LearnPass returned
    bool Plotted = false;    // false; the pass left a usable network and its excess is worth a point
    TrainingOutcome Outcome = TrainingOutcome::None; // None; how the session ended with this pass
};

// What one part of the work of a session did.
enum class TrainingWork : int
{
    Idle = 0,      // nothing to do: no pass under way, and the session neither runs nor steps
    UnderWay = 1,  // a part of a pass ran; the pass has more to do
    PassEnded = 2, // the pass ended with this part, and its report is out
};

// Runs the training passes of one opening of the training dialog: start, pause, continue, one pass,
// stop, and an optional limit of passes per run. A pass always runs whole, so the network is always as
// some whole pass left it. The training state itself lives in the network: a new session on the same
// network goes on from where the last one stopped.
class TTrainingSession
{
  public:
    using TClock = std::function<double()>; // seconds on a clock that never goes back

    // samples must be the set that system.LearnPass trains on.
    TTrainingSession(TRecognitionSystem& system, const TLearnPattern& samples, TClock clock = SteadySeconds);

    void Start();    // from any state: a new run, Running; the count of the run's passes starts at 0
    void Pause();    // Running: Paused; otherwise nothing
    void Continue(); // Paused: Running; otherwise nothing
    void Stop();     // Running or Paused: Ended with Stopped; otherwise nothing
    // The tick of the timer: while Running, one pass and its report; otherwise no pass and false. A run
    // whose limit was reached ends with LimitReached, without a pass if it had already reached it.
    bool Tick(TPassReport& report);
    // One pass whatever the state; a running session pauses first. Waiting or Ended begin a new run.
    // Afterwards Paused, unless the pass ended the training.
    TPassReport Step();

    // Tick and Step in parts, for a front end that may hold its thread only briefly: each call of Work
    // does at most samples samples of training or of the recognition after a pass (0 counts as 1).
    // Work while Running does what a tick does; after BeginStep it does what Step does. The network,
    // the reports and the outcomes are those of Tick and Step, whatever the size of the parts. A pass
    // under way goes on whole through Pause or another Start. Stop during its training ends it at once
    // and puts the network back as the last whole pass left it; Stop during the recognition after it
    // lets the pass end with its figures, and the session ends Stopped with them.
    TrainingWork Work(std::uint32_t samples, TPassReport& report);
    void BeginStep(); // Step's change of state; the pass under way, or a new one, is the step
    bool IsPassUnderWay() const
    {
        return Phase != TPassPhase::None;
    }

    void SetPassLimit(std::uint32_t passes); // 0 for no limit; a run ends after this many passes
    std::uint32_t GetPassLimit() const
    {
        return PassLimit;
    }
    TrainingState GetState() const
    {
        return State;
    }
    TrainingOutcome GetOutcome() const
    {
        return Outcome;
    }
    std::uint32_t GetPasses() const
    {
        return Passes;
    }
    std::uint32_t GetRunPasses() const
    {
        return RunPasses;
    }
    std::uint64_t GetSteps() const
    {
        return Steps;
    }
    double GetSeconds() const; // training time so far, the running stretch under way included

    static double SteadySeconds(); // the process's steady clock

  private:
    enum class TPassPhase : int
    {
        None = 0,        // no pass under way
        Training = 1,    // the system's pass in parts
        Recognising = 2, // the share of the set the network recognises after the pass
    };
    void BeginPass(bool step);
    TrainingWork WorkPart(std::uint32_t samples, TPassReport& report); // Work without its time
    TrainingWork EndPass(TPassReport& report);
    void KeepNeuronValues();
    void RestoreNeuronValues();
    void End(TrainingOutcome outcome);
    void LeaveRunning(); // adds the running stretch under way to the training time

    TRecognitionSystem& System;
    const TLearnPattern& Samples;
    TClock Clock;
    TrainingState State = TrainingState::Waiting;    // Waiting
    TrainingOutcome Outcome = TrainingOutcome::None; // None; why the session last ended
    std::uint32_t PassLimit = 0;                     // 0, no limit; passes per run
    std::uint32_t Passes = 0;                        // 0; passes since the session began
    std::uint32_t RunPasses = 0;                     // 0; passes since the run began
    std::uint64_t Steps = 0;                         // 0; training steps since the session began
    double Seconds = 0.0;                            // 0; training time of the stretches that are over
    double RunningSince = 0.0;                       // 0; the clock when the session last began running
    TPassPhase Phase = TPassPhase::None;             // None; where the pass under way stands
    bool PassIsStep = false;                         // false; the pass under way is a single pass
    TPassReport Report;                              // the figures of the pass under way
    TConfusion Recognition;                          // the samples recognised so far after the pass
    std::size_t RecogniseNext = 0;                   // 0; the place of the next sample to recognise
    // The neuron values that the pass's last step left, which the recognition overwrites: the file of
    // a trained network holds them, as it does after glem-cli train.
    std::vector<float> NeuronValues;
    const void* RecognisedNet = nullptr; // none; the network whose neuron values NeuronValues holds
    bool KeptNeuronValues = false;       // false; NeuronValues holds them all
    bool StopAfterPass = false;          // false; Stop came while the pass's recognition was under way
};

// How a LearnPass result and its steps end a session: None when training goes on.
TrainingOutcome OutcomeOfPass(int result, std::uint64_t passSteps);
