// The kernels of one training step of the 3-1000-6 network, each alone on arrays of the network's
// sizes: where the time of a step and of a recognition goes, on the vector path of the pass.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "net/AlignedFloats.h"
#include "net/Kernels.h"

namespace
{
constexpr std::uint32_t Inputs = 3, Hidden = 1000, OutputStride = 8, OutputCount = 6;

// The arrays of the two layers, filled with small values of both signs.
struct TKernelArrays
{
    AlignedFloats Input = Filled(OutputStride);
    AlignedFloats HiddenWeights = Filled(std::size_t(Inputs) * Hidden);
    AlignedFloats HiddenChanges = Filled(std::size_t(Inputs) * Hidden);
    AlignedFloats HiddenSums = Filled(Hidden);
    AlignedFloats HiddenOutputs = Filled(Hidden);
    AlignedFloats HiddenDeltas = Filled(Hidden);
    AlignedFloats OutputWeights = Filled(std::size_t(Hidden) * OutputStride);
    AlignedFloats OutputChanges = Filled(std::size_t(Hidden) * OutputStride);
    AlignedFloats OutputSums = Filled(OutputStride);
    AlignedFloats OutputDeltas = Filled(OutputStride);

    static AlignedFloats Filled(std::size_t count)
    {
        AlignedFloats values = AlignedFloats::Zeros(count);
        std::uint32_t state = 11;
        for (std::size_t i = 0; values && i < count; ++i)
        {
            state = state * 1664525u + 1013904223u;
            values.Get()[i] = (static_cast<float>(state >> 8) / 16777216.0f - 0.5f) * 0.5f;
        }
        return values;
    }
};

// The forward pass of both layers, the tanh layer's outputs and the small layer's sums.
void BM_KernelForwardTanhSmall(benchmark::State& state)
{
    TKernelArrays a;
    for (auto _ : state)
    {
        Kernels().ForwardTanhSmall(a.Input.Get(), Inputs, a.HiddenWeights.Get(), Hidden, Hidden,
                                   a.OutputWeights.Get(), a.HiddenSums.Get(), a.HiddenOutputs.Get(),
                                   a.OutputSums.Get());
        benchmark::DoNotOptimize(a.OutputSums.Get()[0]);
    }
}
BENCHMARK(BM_KernelForwardTanhSmall);

// Its parts apart: the tanh of 1000 sums, and the small layer's sums over 1000 outputs, the chain of
// 1000 dependent additions.
void BM_KernelTanh1000(benchmark::State& state)
{
    TKernelArrays a;
    for (auto _ : state)
    {
        Kernels().Tanh(a.HiddenSums.Get(), a.HiddenOutputs.Get(), Hidden);
        benchmark::DoNotOptimize(a.HiddenOutputs.Get()[0]);
    }
}
BENCHMARK(BM_KernelTanh1000);

void BM_KernelChain1000(benchmark::State& state)
{
    TKernelArrays a;
    for (auto _ : state)
    {
        Kernels().Forward(a.HiddenOutputs.Get(), Hidden, a.OutputWeights.Get(), OutputStride,
                          a.OutputSums.Get());
        benchmark::DoNotOptimize(a.OutputSums.Get()[0]);
    }
}
BENCHMARK(BM_KernelChain1000);

// The backward pass of the small layer: the hidden layer's error terms, and the small layer's weights
// moved by their changes.
void BM_KernelSmallBack(benchmark::State& state)
{
    TKernelArrays a;
    for (auto _ : state)
    {
        Kernels().SmallBack(a.OutputDeltas.Get(), OutputCount, a.OutputWeights.Get(), a.OutputChanges.Get(),
                            a.HiddenOutputs.Get(), Hidden, true, 0.01f, 0.1f, true, a.HiddenDeltas.Get());
        benchmark::DoNotOptimize(a.HiddenDeltas.Get()[0]);
    }
}
BENCHMARK(BM_KernelSmallBack);

// The hidden layer's weights moved by their changes.
void BM_KernelChangesByInput(benchmark::State& state)
{
    TKernelArrays a;
    for (auto _ : state)
    {
        Kernels().ChangesByInput(a.HiddenDeltas.Get(), a.Input.Get(), {0.01f, 0.1f, true},
                                 {a.HiddenWeights.Get(), a.HiddenChanges.Get(), Inputs, Hidden});
        benchmark::DoNotOptimize(a.HiddenWeights.Get()[0]);
    }
}
BENCHMARK(BM_KernelChangesByInput);

// The checks a training pass makes beside each step: once the warm-up is over, whether the hidden
// layer's changes are all within the tolerance (here they are, so the whole array is searched); and
// after every step, whether its sums, outputs and error terms are all finite.
void BM_KernelFirstAbove(benchmark::State& state)
{
    TKernelArrays a;
    for (auto _ : state)
        benchmark::DoNotOptimize(Kernels().FirstAbove(a.HiddenChanges.Get(), Inputs * Hidden, 1.0f));
}
BENCHMARK(BM_KernelFirstAbove);

void BM_KernelAnyNonFinite(benchmark::State& state)
{
    TKernelArrays a;
    for (auto _ : state)
        benchmark::DoNotOptimize(Kernels().AnyNonFinite(a.HiddenSums.Get(), Hidden));
}
BENCHMARK(BM_KernelAnyNonFinite);
} // namespace
