#include "net/RecognitionSystem.h"

#include <memory>
#include <utility>

#include "common/TextFile.h"
#include "net/RecognitionNet.h"
#include "samples/LearnPattern.h"

TRecognitionSystem RecognitionSystem;

namespace
{
constexpr std::uint32_t InputCount = 3;  // Fx, Fz, My
constexpr std::uint32_t OutputCount = 6; // the five classes and one for no class
} // namespace

TRecognitionSystem::TRecognitionSystem() = default;

TRecognitionSystem::~TRecognitionSystem() = default;

int TRecognitionSystem::NewNet(std::uint32_t hidden)
{
    // The warm-up is hidden * 60 / 10 steps in 32-bit arithmetic, so larger counts are refused.
    if (hidden == 0 || hidden > UINT32_MAX / 60)
        return 1;
    auto net =
        std::unique_ptr<TRecognitionNet>(new (std::nothrow) TRecognitionNet(InputCount, hidden, OutputCount));
    if (net == nullptr || net->Failed || net->Connect() != 0)
        return 1;
    net->RandomizeWeights(1.0f);
    net->SetStepsLeft(static_cast<std::int32_t>(hidden * 60u / 10u));
    Net = std::move(net);
    return 0;
}

int TRecognitionSystem::OpenNet(const std::string& path)
{
    auto net = std::unique_ptr<TRecognitionNet>(new (std::nothrow) TRecognitionNet());
    if (net == nullptr)
        return FileRefused;
    const int result = net->Load(path);
    if (result != FileOk)
        return result;
    if (net->Connect() != 0 || !net->IsUsable())
        return FileRefused;
    Net = std::move(net);
    return FileOk;
}

int TRecognitionSystem::SaveNet(const std::string& path)
{
    if (Net == nullptr || !Net->IsUsable())
        return FileCannotOpen;
    return Net->Save(path);
}

std::string TRecognitionSystem::GetNetFileName() const
{
    return Net != nullptr ? Net->FileName : std::string();
}

int TRecognitionSystem::LearnPass()
{
    TPatternElem sample;
    if (LearnPattern.GetFirst(sample) != 0 || Net == nullptr || !Net->IsUsable())
        return 1;
    for (;;)
    {
        if (Net->GetStepsLeft() <= 0 && Net->IsStable())
            return 0;
        // A label outside the five classes teaches nothing: the sample makes no step.
        if (sample.Label >= 0 && sample.Label < ContactClassCount)
        {
            Net->CountStep();
            Net->LearnSample(sample.Reading, sample.Label);
        }
        if (LearnPattern.GetNext(sample) != 0)
            return 1;
    }
}

bool TRecognitionSystem::IsStable() const
{
    return Net == nullptr || Net->IsStable();
}

TRecognitionNet* TRecognitionSystem::GetNet() const
{
    return Net.get();
}
