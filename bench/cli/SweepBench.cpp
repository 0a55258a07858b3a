// A sweep of four equal points run by one worker process and by two at once. On a machine with two
// free processors the two workers finish in little more than half the time of one; the ratio of the
// median wall-clock times is printed after the run, with its target.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/platform/Process.h"

namespace
{
namespace fs = std::filesystem;

// Four points of the same work, so that two workers share it evenly. Each trains about 300 passes before
// its stop rule holds and takes about a third of a second, so that starting a worker and the durable
// saves of its files are a small part of a point, as in a real sweep.
const std::vector<std::string> SweepArguments = {
    "sweep",   "--hidden", "100,100,100,100", "--errors", "200,200,200", "--train", "2000",
    "--check", "500",      "--max-passes",    "600",
};

void BM_Sweep(benchmark::State& state)
{
    const fs::path folder =
        fs::temp_directory_path() / ("glem_sweep_bench_" + std::to_string(state.range(0)));
    fs::create_directories(folder);
    std::vector<std::string> arguments = SweepArguments;
    arguments.insert(arguments.end(), {"--jobs", std::to_string(state.range(0))});
    for (auto _ : state)
    {
        Platform::TChildProcess child;
        std::string error;
        if (!Platform::StartChild(GLEM_CLI_PATH, arguments, (folder / "table.txt").string(),
                                  (folder / "messages.txt").string(), child, error))
        {
            state.SkipWithError(error.c_str());
            break;
        }
        int status = -1;
        if (Platform::WaitForChild({child}, status) != 0 || status != 0)
        {
            state.SkipWithError("the sweep failed; see its messages");
            break;
        }
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}
BENCHMARK(BM_Sweep)
    ->ArgName("jobs")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);

// The console output, plus the median wall-clock time of each argument for the ratio.
class TSpeedUpReporter : public benchmark::ConsoleReporter
{
  public:
    // Colours only on a terminal, so that a saved output reads plainly.
    TSpeedUpReporter() : ConsoleReporter(::isatty(1) ? OO_Defaults : OO_Tabular)
    {
    }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                Medians[run.run_name.str()] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> Medians;
};
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("processors available: %u\n", Platform::ProcessorCount());
    TSpeedUpReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The run names carry the options after the argument: "BM_Sweep/jobs:1/iterations:1/repeats:3/...".
    double one = 0.0, two = 0.0;
    for (const auto& [name, median] : reporter.Medians)
    {
        if (name.starts_with("BM_Sweep/jobs:1/"))
            one = median;
        if (name.starts_with("BM_Sweep/jobs:2/"))
            two = median;
    }
    if (one > 0.0 && two > 0.0)
        std::printf("speed-up of 2 jobs over 1: %.2f (target at least 1.80 on two free processors)\n",
                    one / two);
    benchmark::Shutdown();
    return 0;
}
