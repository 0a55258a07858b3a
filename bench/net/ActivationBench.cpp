// One training step and one forward pass of the 3-1000-6 network under each activation kind, on the
// vector path of the pass: what choosing another kind than tanh costs. Tanh has its own vector kernels
// and the fused passes of a tanh layer with a small one; the other kinds go through the activation of
// one float per neuron.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "common/Random.h"
#include "net/NetBP.h"
#include "net/NetParams.h"
#include "net/StartupSettings.h"

namespace
{
constexpr std::uint32_t Hidden = 1000;
constexpr std::size_t RowCount = 1024; // inputs and targets cycled through

// A momentum and a gain other than the start-up ones, so that every factor of a step takes part.
TNetParams ParamsOfKind(std::int64_t kind)
{
    TNetParams params = StartupNetParams();
    params.ActivationKind = static_cast<std::int8_t>(kind);
    params.Momentum = 0.5f;
    params.SigmoidGain = 1.5f;
    return params;
}

struct TRows
{
    std::vector<float> Inputs, Targets;
};

const TRows& Rows()
{
    static const TRows rows = [] {
        TRows r;
        std::uint32_t state = 5;
        for (std::size_t i = 0; i < RowCount; ++i)
        {
            for (int p = 0; p < 3; ++p)
            {
                state = state * 1664525u + 1013904223u;
                r.Inputs.push_back(static_cast<float>(state >> 8) / 8388608.0f - 1.0f);
            }
            for (int p = 0; p < 6; ++p)
                r.Targets.push_back(p == static_cast<int>(i % 5) ? 0.5f : -0.5f);
        }
        return r;
    }();
    return rows;
}

std::unique_ptr<NetBP> NewNetwork(std::int64_t kind)
{
    ResetNetParams();
    SetNetParams(ParamsOfKind(kind));
    SetRandomState(InitialRandomState);
    auto net = std::make_unique<NetBP>(std::initializer_list<std::uint32_t>{3, Hidden, 6});
    net->Connect();
    net->RandomizeWeights(1.0f);
    return net;
}

void BM_LearnStepOfKind(benchmark::State& state)
{
    const auto net = NewNetwork(state.range(0));
    const TRows& rows = Rows();
    std::size_t i = 0;
    for (auto _ : state)
    {
        net->LearnStep(&rows.Inputs[3 * i], &rows.Targets[6 * i]);
        i = (i + 1) % RowCount;
    }
    benchmark::DoNotOptimize(net->GetLayer(2)->GetWeight(0, 0));
    ResetNetParams();
}
BENCHMARK(BM_LearnStepOfKind)->ArgName("kind")->DenseRange(0, 3);

void BM_ComputeOfKind(benchmark::State& state)
{
    const auto net = NewNetwork(state.range(0));
    const TRows& rows = Rows();
    std::size_t i = 0;
    for (auto _ : state)
    {
        net->SetInput(&rows.Inputs[3 * i]);
        net->Compute();
        benchmark::DoNotOptimize(net->GetLayer(2)->GetOutput(0));
        i = (i + 1) % RowCount;
    }
    ResetNetParams();
}
BENCHMARK(BM_ComputeOfKind)->ArgName("kind")->DenseRange(0, 3);
} // namespace
