// The decision map of the program's start-up network, 3-1000-6, as the window "Карта решений" computes
// it: the whole 256 x 256 map, and one row, the unit of work between two jog ticks. Each runs on every
// vector path the processor has; the argument is the path (0 plain, 1 AVX2, 2 AVX-512).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "common/Random.h"
#include "net/DecisionMap.h"
#include "net/Kernels.h"
#include "net/NetParams.h"
#include "net/RecognitionNet.h"
#include "net/RecognitionSystem.h"

namespace
{
constexpr std::uint32_t Hidden = 1000;
constexpr std::uint32_t MapSize = 256;

// The program's network after start-up, with random weights; the map costs the same for any weights.
TRecognitionNet& StartUpNet()
{
    static TRecognitionSystem system;
    static const bool built = [] {
        ResetNetParams();
        SetActivationKind(1);
        SetLearningRate(0.01f);
        SetTolerance(0.0001f);
        SetRandomState(InitialRandomState);
        return system.NewNet(Hidden) == 0;
    }();
    if (!built)
        std::abort();
    return *system.GetNet();
}

// Fx across, Fz up, My = 0, over the ranges of an undisturbed sensor.
TMapPlane Plane()
{
    TMapPlane plane;
    plane.XAxis = ForceAxis::Fx;
    plane.YAxis = ForceAxis::Fz;
    plane.XRange = SensorRange(ForceAxis::Fx, 0, 0, 0);
    plane.YRange = SensorRange(ForceAxis::Fz, 0, 0, 0);
    plane.Fixed = 0.0f;
    plane.Size = MapSize;
    return plane;
}

bool UsePath(benchmark::State& state)
{
    if (SetKernelPath(static_cast<KernelPath>(state.range(0))))
        return true;
    state.SkipWithError("this processor lacks the vector path");
    return false;
}

void BM_DecisionMap(benchmark::State& state)
{
    if (!UsePath(state))
        return;
    TRecognitionNet& net = StartUpNet();
    const TMapPlane plane = Plane();
    std::vector<ContactClass> classes;
    for (auto _ : state)
    {
        if (ComputeDecisionMap(net, plane, classes) != MapOk)
            state.SkipWithError("the plane was refused");
        benchmark::DoNotOptimize(classes.data());
    }
    state.counters["points"] =
        benchmark::Counter(static_cast<double>(MapSize) * MapSize * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecisionMap)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_DecisionMapRow(benchmark::State& state)
{
    if (!UsePath(state))
        return;
    TRecognitionNet& net = StartUpNet();
    const TMapPlane plane = Plane();
    std::vector<ContactClass> classes(MapSize);
    std::uint32_t row = 0;
    for (auto _ : state)
    {
        ComputeDecisionRows(net, plane, row, 1, classes.data());
        benchmark::DoNotOptimize(classes.data());
        row = (row + 1) % MapSize;
    }
}
BENCHMARK(BM_DecisionMapRow)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
