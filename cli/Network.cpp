#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/Limits.h"
#include "common/NumberText.h"
#include "common/TextFile.h"
#include "common/platform/Interrupt.h"
#include "common/platform/Terminal.h"
#include "net/Evaluation.h"
#include "net/HiddenSizes.h"
#include "net/NetParams.h"
#include "net/RecognitionNet.h"
#include "net/RecognitionSystem.h"
#include "samples/LearnPattern.h"

namespace
{
// The weights of a 3-HIDDEN-6 network of the largest hidden layer: a deeper network may have as many.
constexpr std::uint64_t MaxWeights = 9 * MaxHidden;

std::uint64_t WeightCount(const std::vector<std::uint32_t>& hidden)
{
    std::uint64_t weights = 0, previous = 3;
    for (const std::uint32_t size : hidden)
    {
        weights += previous * size;
        previous = size;
    }
    return weights + previous * 6;
}

// One size as before ("5"), or one per hidden layer ("8,8").
int ParseHidden(const std::string& text, std::vector<std::uint32_t>& hidden)
{
    std::uint64_t single = 0;
    if (text.find(',') == std::string::npos && !ParseUnsigned(text, 1, MaxHidden, single))
        return Fail(ExitBadInput, "HIDDEN '" + text + "'",
                    "must be a whole number from 1 to " + LimitText(MaxHidden) +
                        ", or several separated by commas, e.g. 8,8");
    std::vector<std::uint32_t> sizes;
    switch (ParseHiddenSizes(text, MaxHidden, sizes))
    {
    case HiddenSizesOk:
        break;
    case HiddenSizesTooMany:
        return Fail(ExitBadInput, "HIDDEN '" + text + "'",
                    "has more than " + std::to_string(TRecognitionSystem::MaxHiddenLayers) +
                        " hidden layers");
    default:
        return Fail(ExitBadInput, "HIDDEN '" + text + "'",
                    "must be hidden-layer sizes from 1 to " + LimitText(MaxHidden) +
                        " separated by commas, e.g. 8,8");
    }
    if (WeightCount(sizes) > MaxWeights)
        return Fail(ExitBadInput, "HIDDEN '" + text + "'",
                    "gives a network of more than " + LimitText(MaxWeights) + " weights");
    hidden = std::move(sizes);
    return ExitOk;
}

// Builds the network as the desktop program's "new network" commands do, from the generator's
// initial state.
int BuildNet(const std::vector<std::uint32_t>& hidden)
{
    if (RecognitionSystem.NewNet(hidden) != 0)
        return Fail(ExitOutOfMemory, "HIDDEN " + HiddenSizesText(hidden),
                    "not enough memory for the network");
    return ExitOk;
}

// Ctrl-C or a termination request while training: the pass under way ends after its step and the
// network is saved; a second request ends the program at once without saving.
constexpr const char* StopAcknowledgement =
    "glem-cli: stopping after this step and saving; press Ctrl-C again to quit without saving\n";
// The same below a live progress line, which keeps its place.
constexpr const char* LiveStopAcknowledgement =
    "\nglem-cli: stopping after this step and saving; press Ctrl-C again to quit without saving\n";

bool StopRequested()
{
    return Platform::StopFlag().load();
}

// Where training stands, for the progress line and the summary.
struct TTrainProgress
{
    std::uint64_t Passes = 0;
    std::uint64_t Steps = 0;
    double Seconds = 0.0;
    TRatio Recognised; // share of the set's classifiable samples recognised correctly
};

std::string ProgressText(const TTrainProgress& progress)
{
    std::string text = "passes ";
    AppendUnsigned(text, progress.Passes);
    text += ", steps ";
    AppendUnsigned(text, progress.Steps);
    text += ", last excess ";
    AppendFixed(text, LastExcess);
    text += ", recognised ";
    if (progress.Recognised.Defined)
    {
        AppendDecimal(text, 100.0 * progress.Recognised.Value, 2);
        text += "%";
    }
    else
        text += "-";
    text += ", ";
    AppendDecimal(text, progress.Seconds, 1);
    text += " s";
    return text;
}

TRatio RecognisedShare(TRecognitionNet& net)
{
    const TConfusion confusion = ClassifySamples(net, LearnPattern.Samples());
    return Ratio(confusion.Correct(), confusion.Classified());
}
// What the options of train ask for, once checked.
struct TTrainPlan
{
    std::vector<std::uint32_t> Hidden; // the hidden layers of a new network, or none to train a file's
    TNetParams Params;                 // the training parameters
    bool PassLimit = false;            // --max-passes given
    std::uint64_t MaxPasses = 0;       // the pass limit
    bool SetMinSteps = false;          // --min-steps given
    std::uint64_t MinSteps = 0;        // steps to make before the stop test
};

int CheckTrainOptions(const TTrainOptions& options, TTrainPlan& plan)
{
    if (options.Hidden.empty() == options.Net.empty())
        return Fail(ExitBadInput, "train", "give either --hidden N or --net FILE.img");
    if (!options.Hidden.empty())
        if (const int result = ParseHidden(options.Hidden, plan.Hidden); result != ExitOk)
            return result;
    if (const int result = CheckNetParamOptions(options.Params, plan.Params); result != ExitOk)
        return result;
    plan.PassLimit = !options.MaxPasses.empty();
    if (plan.PassLimit && !ParseUnsigned(options.MaxPasses, 0, UINT64_MAX, plan.MaxPasses))
        return Fail(ExitBadInput, "--max-passes '" + options.MaxPasses + "'",
                    "must be a whole number of 0 or more");
    plan.SetMinSteps = !options.MinSteps.empty();
    if (plan.SetMinSteps && !ParseUnsigned(options.MinSteps, 0, MaxMinSteps, plan.MinSteps))
        return Fail(ExitBadInput, "--min-steps '" + options.MinSteps + "'",
                    "must be a whole number from 0 to " + LimitText(MaxMinSteps));
    if (const int result = CheckOutputFile(options.Output, FileKind::Network, "train"); result != ExitOk)
        return result;
    return CheckNotSameFile(options.Output, options.Set, "training set");
}

// Reads the set and refuses one that training cannot learn from; warns of the samples it skips.
int LoadTrainingSet(const std::string& path)
{
    TPatternReadReport report;
    if (const int result =
            ReportFileResult(LearnPattern.LoadFromFile(path, report), path, FileKind::Pattern, true);
        result != ExitOk)
        return result;
    // An empty set never finishes a pass, so training would never end.
    if (LearnPattern.Count() == 0)
        return Fail(ExitBadInput, path, "holds no samples; training needs at least one");
    std::uint64_t skipped = 0;
    for (const TPatternElem& sample : LearnPattern.Samples())
        if (!IsContactClass(sample.Label))
            ++skipped;
    if (skipped == LearnPattern.Count())
        return Fail(ExitBadInput, path, "no sample has a class from 0 to 4");
    WarnOfLabels(path, report);
    if (skipped != 0)
        Warn(path, std::to_string(skipped) + " samples with a class outside 0 to 4 are skipped");
    return ExitOk;
}

// Builds the new network or reads the given one, with the step count that --min-steps asks for.
int LoadTrainingNet(const TTrainOptions& options, const TTrainPlan& plan)
{
    if (!plan.Hidden.empty())
    {
        if (const int result = BuildNet(plan.Hidden); result != ExitOk)
            return result;
    }
    else if (const int result = ReportFileResult(RecognitionSystem.OpenNet(options.Net), options.Net,
                                                 FileKind::Network, true);
             result != ExitOk)
        return result;
    if (plan.SetMinSteps)
        RecognitionSystem.GetNet()->SetStepsLeft(static_cast<std::int32_t>(plan.MinSteps));
    return ExitOk;
}

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// The live progress line on a terminal, redrawn at most every quarter second.
class TProgressLine
{
  public:
    TProgressLine(TTrainProgress& progress, Clock::time_point start)
        : Progress(progress), Start(start), LastShown(start), LastCheck(start)
    {
    }

    void Show()
    {
        Progress.Seconds = SecondsSince(Start);
        std::string line = "\r";
        line += ProgressText(Progress);
        line += "\x1b[K";
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
        LastShown = Clock::now();
    }

    // After a pass that others follow: recognising the whole set again costs a pass of forward
    // computations, so the share is redone only when that costs under a tenth of the time.
    void AfterPass(TRecognitionNet& net)
    {
        if (SecondsSince(LastShown) < 0.25)
            return;
        if (SecondsSince(LastCheck) >= 10.0 * LastCheckSeconds)
        {
            const Clock::time_point checkStart = Clock::now();
            // The next pass's forward computations overwrite what this one leaves in the neurons.
            Progress.Recognised = RecognisedShare(net);
            LastCheckSeconds = SecondsSince(checkStart);
            LastCheck = Clock::now();
        }
        Show();
    }

  private:
    TTrainProgress& Progress;
    Clock::time_point Start;
    Clock::time_point LastShown;
    Clock::time_point LastCheck;
    double LastCheckSeconds = 0.0;
};

// Runs passes until training is finished (ExitOk), the pass limit is reached (ExitPassLimit), a stop
// is requested (ExitInterrupted), a step diverges (ExitDiverged) or memory runs out (ExitIoFailure, after
// a message).
int RunPasses(TRecognitionNet& net, const TTrainPlan& plan, TTrainProgress& progress, bool live)
{
    const Clock::time_point start = Clock::now();
    TProgressLine line(progress, start);
    if (live)
        line.Show();
    int outcome = ExitPassLimit;
    while (!plan.PassLimit || progress.Passes < plan.MaxPasses)
    {
        if (StopRequested())
        {
            outcome = ExitInterrupted;
            break;
        }
        const int passResult = RecognitionSystem.LearnPass(&Platform::StopFlag());
        progress.Steps += RecognitionSystem.GetPassSteps();
        ++progress.Passes;
        if (passResult == LearnFinished)
            outcome = ExitOk;
        else if (passResult == LearnStopped)
            outcome = ExitInterrupted;
        else if (passResult == LearnDiverged)
            outcome = ExitDiverged;
        else if (passResult == LearnOutOfMemory)
            outcome = ExitOutOfMemory;
        if (passResult != LearnNotFinished)
            break;
        // No recognition after the last pass: the file keeps what the last training step left.
        const bool morePasses = (!plan.PassLimit || progress.Passes < plan.MaxPasses) && !StopRequested();
        if (live && morePasses)
            line.AfterPass(net);
    }
    progress.Seconds = SecondsSince(start);
    if (outcome == ExitPassLimit && StopRequested())
        outcome = ExitInterrupted;
    return outcome;
}

// The last line of progress: where training stands, its speed and how it ended.
void PrintSummary(TRecognitionNet& net, TTrainProgress& progress, int outcome)
{
    progress.Recognised = RecognisedShare(net);
    std::string line = ProgressText(progress);
    line += ", ";
    AppendDecimal(line, progress.Seconds > 0.0 ? static_cast<double>(progress.Steps) / progress.Seconds : 0.0,
                  0);
    line += " steps/s; ";
    line += outcome == ExitOk          ? "finished"
            : outcome == ExitPassLimit ? "stopped by the pass limit"
            : outcome == ExitDiverged  ? "diverged"
                                       : "interrupted";
    line += "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}
// Saves the network at output, or on standard output for "-": ExitOk, or the exit status after a
// message.
int SaveNetwork(const std::string& output)
{
    if (output == StandardOutputName)
        return WriteFileToStandardOutput(RecognitionSystem.GetNet()->Format());
    return ReportFileResult(RecognitionSystem.SaveNet(output), output, FileKind::Network, false);
}

// After the save of a trained network has failed: saves it under a name of its own beside the target,
// else in the working folder, so that the training is not lost. The name is printed; an existing file
// is never replaced. ExitIoFailure, as the output itself was not written.
int SaveUnderFallbackName(const std::string& output)
{
    namespace fs = std::filesystem;
    const fs::path target(output == StandardOutputName ? "glem.img" : output);
    const std::string stem = target.stem().string();
    const fs::path folders[] = {target.parent_path(), fs::path()};
    // A short name in the working folder last, for a target whose own name leaves no room.
    std::vector<fs::path> bases;
    for (const fs::path& folder : folders)
        bases.push_back(folder / (stem + "-unsaved"));
    bases.push_back("glem-unsaved");
    for (const fs::path& base : bases)
        for (int n = 1; n <= 20; ++n)
        {
            std::string name = base.string();
            if (n > 1)
                name.append("-").append(std::to_string(n));
            name.append(".img");
            std::error_code error;
            if (fs::symlink_status(name, error).type() != fs::file_type::not_found)
                continue;
            if (RecognitionSystem.SaveNet(name) != FileOk)
                break;
            return Fail(ExitIoFailure, "train", "the trained network is saved as " + name + " instead");
        }
    return Fail(ExitIoFailure, "train", "the trained network cannot be saved under any other name either");
}
} // namespace

int RunNew(const TNewOptions& options)
{
    PrepareCore();
    std::vector<std::uint32_t> hidden;
    if (const int result = ParseHidden(options.Hidden, hidden); result != ExitOk)
        return result;
    if (const int result = CheckOutputFile(options.Output, FileKind::Network, "new"); result != ExitOk)
        return result;
    Platform::QuitOnStopRequests();
    if (const int result = BuildNet(hidden); result != ExitOk)
        return result;
    return SaveNetwork(options.Output);
}

int RunTrain(const TTrainOptions& options)
{
    TTrainSummary summary;
    return RunTrainWithSummary(options, summary);
}

int RunTrainWithSummary(const TTrainOptions& options, TTrainSummary& summary)
{
    PrepareCore();
    TTrainPlan plan;
    if (const int result = CheckTrainOptions(options, plan); result != ExitOk)
        return result;
    if (const int result = LoadTrainingSet(options.Set); result != ExitOk)
        return result;
    if (const int result = LoadTrainingNet(options, plan); result != ExitOk)
        return result;
    SetNetParams(plan.Params);

    TRecognitionNet& net = *RecognitionSystem.GetNet();
    const bool live = Platform::StandardErrorIsTerminal();
    Platform::CatchStopRequests(live ? LiveStopAcknowledgement : StopAcknowledgement);
    TTrainProgress progress;
    const int outcome = RunPasses(net, plan, progress, live);
    summary.Passes = progress.Passes;
    summary.Steps = progress.Steps;
    summary.Seconds = progress.Seconds;
    // The messages and the summary go below the live line.
    if (live)
        std::fputs("\n", stderr);
    if (outcome == ExitOutOfMemory)
        // Nothing was trained, so the network is not saved: the file would hold what it held before.
        return Fail(ExitOutOfMemory, "train",
                    "not enough memory to keep a copy of the network during a pass; nothing is saved");
    if (outcome == ExitDiverged)
        Fail(
            ExitDiverged, "train",
            "training diverged at pass " + std::to_string(progress.Passes) + ", step " +
                std::to_string(RecognitionSystem.GetPassSteps()) +
                ": a value became infinite or not a number; the network as it was before that pass is saved");

    // Saved before the set is recognised once more, so that the file holds the neuron values the
    // last training step left, as the desktop program's file would.
    if (SaveNetwork(options.Output) != ExitOk)
        return SaveUnderFallbackName(options.Output);
    PrintSummary(net, progress, outcome);
    return outcome;
}
