// The time of one training step and one recognition of the 3-1000-6 network, the same source built natively
// and as WebAssembly, so that scripts/web-speed.sh can set the two side by side. Google Benchmark has no
// WebAssembly build here, so this program times batches of about a millisecond itself and prints the median
// of each, in nanoseconds per operation: "step NS" and "recognize NS".
//   step-speed [--path=plain|avx2|avx512] [--batches=N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/Random.h"
#include "net/Kernels.h"
#include "net/NetParams.h"
#include "net/RecognitionNet.h"
#include "net/StartupSettings.h"

namespace
{
constexpr unsigned Hidden = 1000;
constexpr std::size_t SampleCount = 1024; // inputs cycled through, as in net_bench

volatile float Sink = 0.0f; // keeps the results alive

struct TSamples
{
    std::vector<float> Inputs;  // SampleCount rows of 3
    std::vector<float> Targets; // SampleCount rows of 6
};

TSamples MakeSamples()
{
    TSamples s;
    std::uint32_t state = 7;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    };
    for (std::size_t i = 0; i < SampleCount; ++i)
    {
        const auto label = static_cast<ContactClass>((state >> 13) % ContactClassCount);
        for (int p = 0; p < 3; ++p)
            s.Inputs.push_back(next());
        for (int p = 0; p < 6; ++p)
            s.Targets.push_back(p < ContactClassCount ? ClassTargets[label][p] : SpareOutputTarget);
    }
    return s;
}

std::unique_ptr<TRecognitionNet> NewNetwork()
{
    ResetNetParams();
    ApplyNetParams(DefaultStartupSettings());
    SetRandomState(InitialRandomState);
    auto net = std::make_unique<TRecognitionNet>(3, Hidden, 6);
    net->Connect();
    net->RandomizeWeights(1.0f);
    return net;
}

// The median time per call of operation(i) over batches of about a millisecond each.
template <class Operation> double MedianNanoseconds(int batches, Operation operation)
{
    using Clock = std::chrono::steady_clock;
    // Calls per batch: doubled until a batch takes a millisecond.
    std::size_t calls = 1, i = 0;
    for (;;)
    {
        const auto start = Clock::now();
        for (std::size_t k = 0; k < calls; ++k, i = (i + 1) % SampleCount)
            operation(i);
        if (Clock::now() - start >= std::chrono::milliseconds(1))
            break;
        calls *= 2;
    }
    std::vector<double> times;
    for (int b = 0; b < batches; ++b)
    {
        const auto start = Clock::now();
        for (std::size_t k = 0; k < calls; ++k, i = (i + 1) % SampleCount)
            operation(i);
        const std::chrono::duration<double, std::nano> elapsed = Clock::now() - start;
        times.push_back(elapsed.count() / static_cast<double>(calls));
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}
} // namespace

int main(int argc, char** argv)
{
    int batches = 200;
    for (int a = 1; a < argc; ++a)
    {
        const std::string argument = argv[a];
        if (argument == "--path=plain" || argument == "--path=avx2" || argument == "--path=avx512")
        {
            const KernelPath path = argument == "--path=plain"  ? KernelPath::Plain
                                    : argument == "--path=avx2" ? KernelPath::Avx2
                                                                : KernelPath::Avx512;
            if (!SetKernelPath(path))
            {
                std::fprintf(stderr, "this processor cannot run %s\n", argument.c_str());
                return 1;
            }
        }
        else if (argument.rfind("--batches=", 0) == 0)
            batches = std::max(1, std::atoi(argument.c_str() + 10));
        else
        {
            std::fprintf(stderr, "usage: step-speed [--path=plain|avx2|avx512] [--batches=N]\n");
            return 2;
        }
    }
    const TSamples s = MakeSamples();
    const auto learner = NewNetwork();
    const double step = MedianNanoseconds(
        batches, [&](std::size_t i) { learner->LearnStep(&s.Inputs[3 * i], &s.Targets[6 * i]); });
    const auto recogniser = NewNetwork();
    const double recognize = MedianNanoseconds(batches, [&](std::size_t i) {
        recogniser->SetInput(SensorReading{s.Inputs[3 * i], s.Inputs[3 * i + 1], s.Inputs[3 * i + 2]});
        Sink = Sink + static_cast<float>(recogniser->Recognize());
    });
    std::printf("step %.1f\nrecognize %.1f\n", step, recognize);
    return 0;
}
