#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/Csv.h"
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
    const std::string base = options.Keep.empty() ? MakeWorkFolder() : options.Keep;
    if (base.empty())
        return ExitIoFailure;

    std::vector<TPointResult> results(plan.Points.size());
    Platform::CatchStopRequests(
        "\nglem-cli: sweep: stopping: no further point starts, the table shows the points done\n");
    RunPoints(plan, program, base, results);
    if (options.Keep.empty())
    {
        std::error_code ignored;
        fs::remove_all(base, ignored);
    }

    bool anyFailed = false, anyCheck = false;
    for (const TPointResult& result : results)
    {
        anyFailed = anyFailed || result.Failed;
        anyCheck = anyCheck || (!result.Failed && result.Check.Classified() != 0);
    }
    if (!anyCheck)
        Warn("sweep",
             "no check set holds a sample with a class from 0 to 4; check accuracy and F1 are empty");
    int status = Platform::StopFlag() ? ExitInterrupted : anyFailed ? ExitSomePointsFailed : ExitOk;
    if (!options.Csv.empty())
        if (const int result = WriteResultFile(options.Csv, FormatCsv(plan, results)); result != ExitOk)
            status = result;
    if (!options.Json.empty())
        if (const int result = WriteResultFile(options.Json, FormatJson(plan, results)); result != ExitOk)
            status = result;
    if (!WriteOutput(FormatTable(plan, results)))
        return ExitIoFailure;
    const int flushed = FinishOutput();
    return flushed != ExitOk ? flushed : status;
}

int RunSweepPoint(const TSweepPointOptions& options)
{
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
    const int trained = RunTrainWithSummary({train, options.Hidden, "", net, options.MaxPasses, ""}, summary);
    if (trained != ExitOk && trained != ExitPassLimit)
        return trained;
    TConfusion training, checking;
    if (const int result = EvaluateFiles(net, train, training); result != ExitOk)
        return result;
    if (const int result = EvaluateFiles(net, check, checking); result != ExitOk)
        return result;

    const std::string line = PointResultLine(trained == ExitOk, summary, training, checking);
    if (!WriteOutput(line))
        return ExitIoFailure;
    return FinishOutput();
}
