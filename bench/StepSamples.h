#pragma once
// The inputs and the network of the per-step benchmarks, shared by net_bench and step-speed so that both
// time the same work.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/Random.h"
#include "common/Types.h"
#include "net/NetParams.h"
#include "net/RecognitionNet.h"
#include "net/StartupSettings.h"

constexpr unsigned StepHidden = 1000;         // the 3-1000-6 network the desktop program starts with
constexpr std::size_t StepSampleCount = 1024; // inputs cycled through by the per-step benchmarks

struct TStepSamples
{
    std::vector<float> Inputs;  // StepSampleCount rows of 3, in [-1, 1)
    std::vector<float> Targets; // StepSampleCount rows of 6, the targets of Labels
    std::vector<ContactClass> Labels;
};

// The same samples every time, from a small generator of their own.
inline TStepSamples MakeStepSamples()
{
    TStepSamples s;
    std::uint32_t state = 7;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    };
    for (std::size_t i = 0; i < StepSampleCount; ++i)
    {
        const auto label = static_cast<ContactClass>((state >> 13) % ContactClassCount);
        s.Labels.push_back(label);
        for (int p = 0; p < 3; ++p)
            s.Inputs.push_back(next());
        for (int p = 0; p < 6; ++p)
            s.Targets.push_back(p < ContactClassCount ? ClassTargets[label][p] : SpareOutputTarget);
    }
    return s;
}

// The program's network parameters.
inline void UseProgramParams()
{
    ResetNetParams();
    ApplyNetParams(DefaultStartupSettings());
}

// The 3-1000-6 network with the weights of the program's start.
inline std::unique_ptr<TRecognitionNet> NewStepNetwork()
{
    UseProgramParams();
    SetRandomState(InitialRandomState);
    auto net = std::make_unique<TRecognitionNet>(3, StepHidden, 6);
    net->Connect();
    net->RandomizeWeights(1.0f);
    return net;
}
