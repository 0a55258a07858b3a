// The picture of a network as the window "Устройство сети" computes it after a training pass: the drawn
// neurons and their weights, every drawn neuron's small map and one neuron's large map, on the plain
// vector path. A 3-32-6 network has to take well under 100 ms; the huge and the deep network show that
// the caps bound the time whatever the network.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "net/Kernels.h"
#include "net/NetBP.h"
#include "net/NetParams.h"
#include "net/NeuronMap.h"

namespace
{
std::unique_ptr<NetBP> MakeNet(const std::vector<std::uint32_t>& sizes)
{
    auto net = std::make_unique<NetBP>(static_cast<std::uint32_t>(sizes.size()), sizes.data());
    net->Connect();
    net->RandomizeWeights(2.0f);
    return net;
}

TMapPlane Plane(std::uint32_t size)
{
    TMapPlane plane;
    plane.XRange = {-0.05f, 1.05f};
    plane.YRange = {-0.45f, 1.05f};
    plane.Size = size;
    return plane;
}

// What the window does: the selection, the small maps at the size the network allows, the large map of
// the first output neuron.
void FullView(benchmark::State& state, const std::vector<std::uint32_t>& sizes)
{
    SetKernelPath(KernelPath::Plain);
    SetActivationKind(1);
    const auto net = MakeNet(sizes);
    for (auto _ : state)
    {
        const TNetSelection selection = SelectShownNeurons(*net);
        TNeuronMaps maps;
        const std::uint32_t nodeSize = AffordableMapSize(*net, MappedNeurons(selection), NodeMapSize);
        if (nodeSize != 0)
            ComputeNeuronMaps(*net, Plane(nodeSize), selection, maps);
        std::vector<float> large;
        const std::uint32_t largeSize = AffordableMapSize(*net, 1, LargeMapSize);
        if (largeSize != 0)
            ComputeNeuronMap(*net, Plane(largeSize), net->LayerCount - 1, 0, large);
        benchmark::DoNotOptimize(maps.Maps.data());
        benchmark::DoNotOptimize(large.data());
    }
    SetKernelPath(KernelPath::Plain);
}

void BM_NetworkView_3_32_6(benchmark::State& state)
{
    FullView(state, {3, 32, 6});
}
BENCHMARK(BM_NetworkView_3_32_6)->Unit(benchmark::kMillisecond);

void BM_NetworkView_3_1000_6(benchmark::State& state)
{
    FullView(state, {3, 1000, 6});
}
BENCHMARK(BM_NetworkView_3_1000_6)->Unit(benchmark::kMillisecond);

void BM_NetworkView_3_300000_6(benchmark::State& state)
{
    FullView(state, {3, 300000, 6});
}
BENCHMARK(BM_NetworkView_3_300000_6)->Unit(benchmark::kMillisecond);

void BM_NetworkView_60Layers(benchmark::State& state)
{
    std::vector<std::uint32_t> sizes = {3};
    sizes.insert(sizes.end(), 58, 16);
    sizes.push_back(6);
    FullView(state, sizes);
}
BENCHMARK(BM_NetworkView_60Layers)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
