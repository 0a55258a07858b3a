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

#include "bench/StepSamples.h"
#include "net/Kernels.h"

namespace
{
volatile float Sink = 0.0f; // keeps the results alive

// The median time per call of operation(i) over batches of about a millisecond each.
template <class Operation> double MedianNanoseconds(int batches, Operation operation)
{
    using Clock = std::chrono::steady_clock;
    // Calls per batch: doubled until a batch takes a millisecond.
    std::size_t calls = 1, i = 0;
    for (;;)
    {
        const auto start = Clock::now();
        for (std::size_t k = 0; k < calls; ++k, i = (i + 1) % StepSampleCount)
            operation(i);
        if (Clock::now() - start >= std::chrono::milliseconds(1))
            break;
        calls *= 2;
    }
    std::vector<double> times;
    for (int b = 0; b < batches; ++b)
    {
        const auto start = Clock::now();
        for (std::size_t k = 0; k < calls; ++k, i = (i + 1) % StepSampleCount)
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
    const TStepSamples s = MakeStepSamples();
    const auto learner = NewStepNetwork();
    const double step = MedianNanoseconds(
        batches, [&](std::size_t i) { learner->LearnStep(&s.Inputs[3 * i], &s.Targets[6 * i]); });
    const auto recogniser = NewStepNetwork();
    const double recognize = MedianNanoseconds(batches, [&](std::size_t i) {
        recogniser->SetInput(SensorReading{s.Inputs[3 * i], s.Inputs[3 * i + 1], s.Inputs[3 * i + 2]});
        Sink = Sink + static_cast<float>(recogniser->Recognize());
    });
    std::printf("step %.1f\nrecognize %.1f\n", step, recognize);
    return 0;
}
