/*
 * Times how sample sets are generated, written, read, formatted and parsed, and reports the
 * throughput in samples and, for most file runs, in bytes. Each benchmark first sets the error
 * spreads and the random state, directly or through TLargeSet, because both are global and outlive
 * the benchmark that set them. The samples are drawn into the global LearnPattern, and preparation
 * stays ahead of the timed loop unless generating is itself what is measured. File benchmarks keep
 * a temporary folder object alive until their last use of the file. The first five work on 100,000
 * samples, the last three on 4,000,000.
 */
#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "common/Random.h"
#include "common/TextFile.h"
#include "samples/LearnPattern.h"
#include "samples/SensorErrorSettings.h"

namespace
{
constexpr std::int32_t SampleCount = 100000;

// Spreads as a user would set them, so that every reading draws its three noise factors.
void UseTypicalSpreads()
{
    SensorErrors.Clear();
    SensorErrors.SetMistakes(10, 5, 1);
}

// A folder of its own under the system's temporary folder, removed when the benchmark ends.
class TTempFolder
{
  public:
    // The process id keeps two runs at the same time apart: process 4242 gets
    // "glem-samples-bench-4242". Within one process the name is the same for every object, so only
    // one may be alive at a time, or the first destroyed would delete the other's files.
    TTempFolder()
        : Path(std::filesystem::temp_directory_path() / ("glem-samples-bench-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(Path);
    }
    ~TTempFolder()
    {
        // The overload with an error code reports a failed removal instead of throwing, since an
        // exception leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
    std::filesystem::path Path;
};

void BM_Generate(benchmark::State& state)
{
    UseTypicalSpreads();
    // Set once, ahead of the loop, so the timed part holds no seeding.
    SetRandomState(InitialRandomState);
    for (auto _ : state)
    {
        LearnPattern.Generate(SampleCount);
        benchmark::DoNotOptimize(LearnPattern.Count());
    }
    state.SetItemsProcessed(state.iterations() * SampleCount);
}
BENCHMARK(BM_Generate)->Unit(benchmark::kMillisecond);

void BM_SaveToFile(benchmark::State& state)
{
    UseTypicalSpreads();
    SetRandomState(InitialRandomState);
    LearnPattern.Generate(SampleCount);
    const TTempFolder folder;
    const std::string path = (folder.Path / "bench.pat").string();
    for (auto _ : state)
    {
        if (LearnPattern.SaveToFile(path) != FileOk)
            state.SkipWithError("cannot save the pattern file");
    }
    state.SetItemsProcessed(state.iterations() * SampleCount);
    // The size is read while the folder still exists; its destructor runs only on return. One size
    // serves for all iterations, as each saves the same samples.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_SaveToFile)->Unit(benchmark::kMillisecond);

void BM_LoadFromFile(benchmark::State& state)
{
    UseTypicalSpreads();
    SetRandomState(InitialRandomState);
    LearnPattern.Generate(SampleCount);
    const TTempFolder folder;
    const std::string path = (folder.Path / "bench.pat").string();
    // An error reported before the loop keeps the library from entering it, so no load is timed
    // without a saved file.
    if (LearnPattern.SaveToFile(path) != FileOk)
        state.SkipWithError("cannot save the pattern file");
    for (auto _ : state)
    {
        if (LearnPattern.LoadFromFile(path) != FileOk || LearnPattern.Count() != SampleCount)
            state.SkipWithError("cannot load the pattern file");
    }
    state.SetItemsProcessed(state.iterations() * SampleCount);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_LoadFromFile)->Unit(benchmark::kMillisecond);

// The formatting and parsing alone, without the disk.
void BM_Format(benchmark::State& state)
{
    UseTypicalSpreads();
    SetRandomState(InitialRandomState);
    LearnPattern.Generate(SampleCount);
    for (auto _ : state)
        benchmark::DoNotOptimize(LearnPattern.Format());
    state.SetItemsProcessed(state.iterations() * SampleCount);
}
BENCHMARK(BM_Format)->Unit(benchmark::kMillisecond);

void BM_Parse(benchmark::State& state)
{
    UseTypicalSpreads();
    SetRandomState(InitialRandomState);
    LearnPattern.Generate(SampleCount);
    const std::string text = LearnPattern.Format();
    // Declared outside the loop, so the vector's final destruction is not timed.
    std::vector<TPatternElem> samples;
    for (auto _ : state)
    {
        if (TLearnPattern::Parse(text, samples) != FileOk)
            state.SkipWithError("cannot parse the pattern text");
        benchmark::DoNotOptimize(samples.data());
    }
    state.SetItemsProcessed(state.iterations() * SampleCount);
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);
// A set of the largest size that glem-cli generates, written once and then read back from the page cache.
constexpr std::int32_t LargeSampleCount = 4000000;

// Building one also fills the global LearnPattern, and BM_WritePattern relies on finding those
// samples there. The constructor has no benchmark state to report to, so it leaves the outcome in
// Saved for the caller to check before the loop.
class TLargeSet
{
  public:
    TLargeSet()
    {
        UseTypicalSpreads();
        SetRandomState(InitialRandomState);
        LearnPattern.Generate(LargeSampleCount);
        Path = (Folder.Path / "large.pat").string();
        Saved = LearnPattern.SaveToFile(Path) == FileOk;
    }
    std::int64_t Bytes() const
    {
        return static_cast<std::int64_t>(std::filesystem::file_size(Path));
    }
    TTempFolder Folder;
    std::string Path;
    bool Saved = false;
};

void BM_ReadPattern(benchmark::State& state)
{
    const TLargeSet set;
    if (!set.Saved)
        state.SkipWithError("cannot save the pattern file");
    // An object of its own, empty at first, so that the count checked after the first load cannot
    // come from the generated set.
    TLearnPattern pattern;
    for (auto _ : state)
    {
        if (pattern.LoadFromFile(set.Path) != FileOk || pattern.Count() != LargeSampleCount)
            state.SkipWithError("cannot load the pattern file");
    }
    state.SetBytesProcessed(state.iterations() * set.Bytes());
    // The iteration count is 64 bits wide, which the product needs: 600 iterations make
    // 2,400,000,000 samples, too many for a 32-bit int.
    state.SetItemsProcessed(state.iterations() * LargeSampleCount);
}
// Processor time is taken over the whole process, so work done on other threads counts too, and
// the rates per second are based on it.
BENCHMARK(BM_ReadPattern)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_WritePattern(benchmark::State& state)
{
    const TLargeSet set;
    if (!set.Saved)
        state.SkipWithError("cannot save the pattern file");
    for (auto _ : state)
    {
        if (LearnPattern.SaveToFile(set.Path) != FileOk)
            state.SkipWithError("cannot save the pattern file");
    }
    state.SetBytesProcessed(state.iterations() * set.Bytes());
    state.SetItemsProcessed(state.iterations() * LargeSampleCount);
}
BENCHMARK(BM_WritePattern)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// What "glem-cli generate 4000000" does: the samples drawn, then saved. Its processor time is the figure.
void BM_GenerateAndSave(benchmark::State& state)
{
    const TTempFolder folder;
    const std::string path = (folder.Path / "generated.pat").string();
    UseTypicalSpreads();
    SetRandomState(InitialRandomState);
    for (auto _ : state)
    {
        // Generating belongs to the timed work here, unlike in BM_WritePattern, which times the
        // saving alone.
        LearnPattern.Generate(LargeSampleCount);
        if (LearnPattern.SaveToFile(path) != FileOk)
            state.SkipWithError("cannot save the pattern file");
    }
    state.SetItemsProcessed(state.iterations() * LargeSampleCount);
}
BENCHMARK(BM_GenerateAndSave)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
} // namespace
