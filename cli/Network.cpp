#include <chrono>
#include <csignal>
#include <cstdint>
#include <string>
#include <unistd.h>

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "common/TextFile.h"
#include "net/Evaluation.h"
#include "net/NetParams.h"
#include "net/RecognitionNet.h"
#include "net/RecognitionSystem.h"
#include "samples/LearnPattern.h"

namespace
{
// The largest hidden layer: its network file (about 160 bytes per hidden neuron) still fits the
// largest file the reader takes, 256 MiB.
constexpr std::uint64_t MaxHidden = 1'000'000;

// StepsLeft is a signed 32-bit count.
constexpr std::uint64_t MaxMinSteps = 2'147'483'647;

int ParseHidden(const std::string& text, std::uint32_t& hidden)
{
    std::uint64_t value = 0;
    if (!ParseUnsigned(text, 1, MaxHidden, value))
        return Fail(ExitBadInput, "HIDDEN '" + text + "'", "must be a whole number from 1 to 1000000");
    hidden = static_cast<std::uint32_t>(value);
    return ExitOk;
}

// Builds the network as the desktop program's "new network" command does, from the generator's
// initial state.
int BuildNet(std::uint32_t hidden)
{
    if (RecognitionSystem.NewNet(hidden) != 0)
        return Fail(ExitIoFailure, "HIDDEN " + std::to_string(hidden), "not enough memory for the network");
    return ExitOk;
}

// Ctrl-C or a termination request while training: the pass under way ends, the network is saved.
// A second Ctrl-C ends the program at once (the handler is reset after the first).
volatile std::sig_atomic_t StopRequested = 0;

extern "C" void RequestStop(int)
{
    StopRequested = 1;
}

void CatchStopSignals()
{
    struct sigaction action = {};
    action.sa_handler = RequestStop;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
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
} // namespace

int RunNew(const TNewOptions& options)
{
    PrepareCore();
    std::uint32_t hidden = 0;
    if (const int result = ParseHidden(options.Hidden, hidden); result != ExitOk)
        return result;
    if (const int result = CheckOutputPath(options.Output); result != ExitOk)
        return result;
    if (const int result = BuildNet(hidden); result != ExitOk)
        return result;
    return ReportFileResult(RecognitionSystem.SaveNet(options.Output), options.Output, FileKind::Network,
                            false);
}

int RunTrain(const TTrainOptions& options)
{
    PrepareCore();
    if (options.Hidden.empty() == options.Net.empty())
        return Fail(ExitBadInput, "train", "give either --hidden N or --net FILE.img");
    std::uint32_t hidden = 0;
    if (!options.Hidden.empty())
        if (const int result = ParseHidden(options.Hidden, hidden); result != ExitOk)
            return result;
    std::uint64_t maxPasses = 0;
    const bool passLimit = !options.MaxPasses.empty();
    if (passLimit && !ParseUnsigned(options.MaxPasses, 0, UINT64_MAX, maxPasses))
        return Fail(ExitBadInput, "--max-passes '" + options.MaxPasses + "'",
                    "must be a whole number of 0 or more");
    std::uint64_t minSteps = 0;
    if (!options.MinSteps.empty() && !ParseUnsigned(options.MinSteps, 0, MaxMinSteps, minSteps))
        return Fail(ExitBadInput, "--min-steps '" + options.MinSteps + "'",
                    "must be a whole number from 0 to 2147483647");
    if (const int result = CheckOutputPath(options.Output); result != ExitOk)
        return result;
    if (const int result = CheckNotSameFile(options.Output, options.Set, "training set"); result != ExitOk)
        return result;

    if (const int result =
            ReportFileResult(LearnPattern.LoadFromFile(options.Set), options.Set, FileKind::Pattern, true);
        result != ExitOk)
        return result;
    // An empty set never finishes a pass, so training would never end.
    if (LearnPattern.Count() == 0)
        return Fail(ExitBadInput, options.Set, "holds no samples; training needs at least one");
    std::uint64_t skipped = 0;
    for (const TPatternElem& sample : LearnPattern.Samples())
        if (sample.Label < 0 || sample.Label >= ContactClassCount)
            ++skipped;
    if (skipped == LearnPattern.Count())
        return Fail(ExitBadInput, options.Set, "no sample has a class from 0 to 4");
    if (skipped != 0)
        Fail(ExitOk, options.Set,
             std::to_string(skipped) + " samples with a class outside 0 to 4 are skipped");

    if (!options.Hidden.empty())
    {
        if (const int result = BuildNet(hidden); result != ExitOk)
            return result;
    }
    else if (const int result = ReportFileResult(RecognitionSystem.OpenNet(options.Net), options.Net,
                                                 FileKind::Network, true);
             result != ExitOk)
        return result;
    TRecognitionNet& net = *RecognitionSystem.GetNet();
    if (!options.MinSteps.empty())
        net.SetStepsLeft(static_cast<std::int32_t>(minSteps));

    CatchStopSignals();
    const bool live = isatty(STDERR_FILENO) != 0;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const auto secondsSince = [](Clock::time_point from) {
        return std::chrono::duration<double>(Clock::now() - from).count();
    };
    TTrainProgress progress;
    // The live line is redrawn at most every quarter second; recognising the whole set again costs a
    // pass of forward computations, so it is redone only when that costs under a tenth of the time.
    Clock::time_point lastShown = start;
    double lastCheckSeconds = 0.0;
    Clock::time_point lastCheck = start;
    const auto show = [&] {
        progress.Seconds = secondsSince(start);
        std::string line = "\r";
        line += ProgressText(progress);
        line += "\x1b[K";
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
        lastShown = Clock::now();
    };
    if (live)
        show();

    int outcome = ExitPassLimit;
    while (!passLimit || progress.Passes < maxPasses)
    {
        if (StopRequested)
        {
            outcome = ExitInterrupted;
            break;
        }
        // StepsLeft counts down by one per step (modulo 2^32); a pass makes fewer than 2^32 steps.
        const auto before = static_cast<std::uint32_t>(net.GetStepsLeft());
        const int passResult = RecognitionSystem.LearnPass();
        progress.Steps += static_cast<std::uint32_t>(before - static_cast<std::uint32_t>(net.GetStepsLeft()));
        ++progress.Passes;
        if (passResult == 0)
        {
            outcome = ExitOk;
            break;
        }
        // No recognition after the last pass: the file keeps what the last training step left.
        const bool morePasses = (!passLimit || progress.Passes < maxPasses) && !StopRequested;
        if (live && morePasses && secondsSince(lastShown) >= 0.25)
        {
            if (secondsSince(lastCheck) >= 10.0 * lastCheckSeconds)
            {
                const Clock::time_point checkStart = Clock::now();
                // The next pass's forward computations overwrite what this one leaves in the neurons.
                progress.Recognised = RecognisedShare(net);
                lastCheckSeconds = secondsSince(checkStart);
                lastCheck = Clock::now();
            }
            show();
        }
    }
    progress.Seconds = secondsSince(start);
    if (outcome == ExitPassLimit && StopRequested)
        outcome = ExitInterrupted;

    // Saved before the set is recognised once more, so that the file holds the neuron values the
    // last training step left, as the desktop program's file would.
    if (const int result = ReportFileResult(RecognitionSystem.SaveNet(options.Output), options.Output,
                                            FileKind::Network, false);
        result != ExitOk)
    {
        if (live)
            std::fputs("\n", stderr);
        return result;
    }
    progress.Recognised = RecognisedShare(net);
    std::string line = live ? "\r" : "";
    line += ProgressText(progress);
    line += ", ";
    AppendDecimal(line, progress.Seconds > 0.0 ? static_cast<double>(progress.Steps) / progress.Seconds : 0.0,
                  0);
    line += " steps/s; ";
    line += outcome == ExitOk          ? "finished"
            : outcome == ExitPassLimit ? "stopped by the pass limit"
                                       : "interrupted";
    line += live ? "\x1b[K\n" : "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    return outcome;
}
