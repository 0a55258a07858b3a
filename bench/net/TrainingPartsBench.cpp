// A training pass of the 3-1000-6 network over 2000 samples, whole and in parts of a few sizes: what the
// page's slices cost beyond the pass itself.
//   build/release/bench/net/training_parts_bench
#include <benchmark/benchmark.h>

#include <cstdint>

#include "common/Random.h"
#include "net/NetParams.h"
#include "net/RecognitionNet.h"
#include "net/RecognitionSystem.h"
#include "net/StartupSettings.h"
#include "samples/LearnPattern.h"

namespace
{
constexpr std::uint32_t Hidden = 1000;
constexpr std::int32_t Samples = 2000;

// The program's start: its parameters, a set of 2000 samples and a new 3-1000-6 network, whose warm-up
// is long enough that no pass of the benchmark stops at the stability test.
void Prepare()
{
    SetRandomState(InitialRandomState);
    const TStartupSettings settings = DefaultStartupSettings();
    ApplySceneArea(settings);
    ApplyNetParams(settings);
    LearnPattern.Generate(Samples);
    RecognitionSystem.NewNet(Hidden);
    RecognitionSystem.GetNet()->SetStepsLeft(INT32_MAX);
}

// range(0): samples per part, 0 for the whole pass in one call of LearnPass.
void BM_TrainingPass(benchmark::State& state)
{
    Prepare();
    const auto part = static_cast<std::uint32_t>(state.range(0));
    for (auto _ : state)
    {
        int result = LearnUnderWay;
        if (part == 0)
            result = RecognitionSystem.LearnPass();
        else
        {
            RecognitionSystem.BeginPass();
            while (result == LearnUnderWay)
                result = RecognitionSystem.ContinuePass(part);
        }
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * Samples);
}
BENCHMARK(BM_TrainingPass)->Arg(0)->Arg(1)->Arg(64)->Arg(1000)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
