#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/Csv.h"
#include "cli/NetOptions.h"
#include "cli/SweepPlan.h"
#include "cli/SweepTable.h"
#include "cli/SweepWorkers.h"
#include "common/NumberText.h"
#include "common/Types.h"
#include "common/platform/Interrupt.h"
#include "common/platform/Process.h"
#include "net/Evaluation.h"

// A sweep trains one network per point of hidden sizes x spreads. Each point runs in a worker process,
// the program itself started with the hidden command sweep-point, which runs the same steps as the
// commands it stands for:
//   generate TRAIN --errors FX,FZ,MY -o train.pat
//   generate CHECK --errors FX,FZ,MY --seed 2 -o check.pat
//   train train.pat --hidden HIDDEN [--max-passes P] -o net.img
//   evaluate net.img train.pat     (training accuracy)
//   evaluate net.img check.pat     (check accuracy and F1 per class)
// Every command starts from the generator's initial state, so a point's numbers do not depend on the
// other points or on how many workers run at once; only the seconds do.

namespace
{
namespace fs = std::filesystem;

// The check set is drawn from this generator state, so it is not a prefix of the training set, which
// starts from the initial state 1.
constexpr const char* CheckSeed = "2";
} // namespace

int RunSweep(const TSweepOptions& options)
{
    PrepareCore();
    TSweepPlan plan;
    if (const int result = CheckSweepOptions(options, plan); result != ExitOk)
        return result;
    const std::string program = Platform::OwnProgramPath();
    if (program.empty())
        return Fail(ExitIoFailure, "sweep", "cannot find the program's own file to start its workers");
    // Ctrl-C and a termination request alike: the workers stop at their next check and the table of what
    // finished is written; a second request ends the workers at once, and the table is written still.
    Platform::CountStopRequests("\nglem-cli: sweep: stopping: no further point starts, the points under way "
                                "stop at their next check; press Ctrl-C again to end them at once\n");
    RemoveEndedWorkFolders();
    TSweepFolder folder;
    if (const int result = plan.Keep.empty() ? folder.MakeTemporary() : folder.Lock(plan.Keep);
        result != ExitOk)
        return result;

    std::vector<TPointResult> results(plan.Points.size());
    RunPoints(plan, program, folder.GetPath(), results);
    folder.Release();

    bool anyFailed = false, anyNumbers = false, anyCheck = false;
    for (const TPointResult& result : results)
    {
        anyFailed = anyFailed || result.Failed;
        anyNumbers = anyNumbers || HasNumbers(result);
        anyCheck = anyCheck || (HasNumbers(result) && result.Check.Classified() != 0);
    }
    const bool interrupted = Platform::StopRequestCount() > 0;
    if (!anyNumbers)
        Warn("sweep", interrupted ? "no point finished before the sweep was interrupted"
                                  : "no point finished; each row says why");
    else if (!anyCheck)
        Warn("sweep",
             "no check set holds a sample with a class from 0 to 4; check accuracy and F1 are empty");
    int status = interrupted ? ExitInterrupted : anyFailed ? ExitSomePointsFailed : ExitOk;
    // A table asked for on standard output takes the place of the text table there.
    bool tableOnOutput = false;
    for (const auto& [path, format] : {std::pair{&options.Csv, &FormatCsv}, {&options.Json, &FormatJson}})
        if (!path->empty())
        {
            tableOnOutput = tableOnOutput || *path == StandardOutputName;
            if (const int result = WriteResultFile(*path, format(plan, results)); result != ExitOk)
                status = result;
        }
    if (!tableOnOutput && !WriteOutput(FormatTable(plan, results)))
        return ExitIoFailure;
    const int flushed = FinishOutput();
    return flushed != ExitOk ? flushed : status;
}

int RunSweepPoint(const TSweepPointOptions& options)
{
    std::uint64_t parent = 0;
    if (!options.Parent.empty() && (!ParseUnsigned(options.Parent, 1, INT64_MAX, parent) ||
                                    !Platform::EndWithParent(static_cast<std::int64_t>(parent))))
        return Fail(ExitInterrupted, "sweep-point", "the sweep that started this point has ended");
    const fs::path folder(options.Folder);
    const std::string train = (folder / "train.pat").string();
    const std::string check = (folder / "check.pat").string();
    const std::string net = (folder / "net.img").string();
    if (const int result = RunGenerate({options.Train, train, options.Errors, "", ""}); result != ExitOk)
        return result;
    if (const int result = RunGenerate({options.Check, check, options.Errors, "", CheckSeed});
        result != ExitOk)
        return result;
    TTrainSummary summary;
    const TTrainOptions training{train, options.Hidden, "", net, options.MaxPasses, "", options.Params};
    const int trained = RunTrainWithSummary(training, summary);
    if (trained != ExitOk && trained != ExitPassLimit)
        return trained;
    // The answers come from the activation the network was trained with.
    TNetParams params;
    if (const int result = CheckNetParamOptions(options.Params, params); result != ExitOk)
        return result;
    TConfusion trainingAnswers, checking;
    if (const int result = EvaluateFiles(net, train, trainingAnswers, &params); result != ExitOk)
        return result;
    if (const int result = EvaluateFiles(net, check, checking, &params); result != ExitOk)
        return result;
    if (!WriteOutput(PointResultLine(trained == ExitOk, summary, trainingAnswers, checking)))
        return ExitIoFailure;
    return FinishOutput();
}
