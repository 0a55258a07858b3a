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
    TTempFolder()
        : Path(std::filesystem::temp_directory_path() / ("glem-samples-bench-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(Path);
    }
    ~TTempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
    std::filesystem::path Path;
};

void BM_Generate(benchmark::State& state)
{
    UseTypicalSpreads();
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
} // namespace
