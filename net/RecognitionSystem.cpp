#include "net/RecognitionSystem.h"

#include <cmath>
#include <memory>
#include <new>
#include <utility>

#include "common/FileError.h"
#include "net/NetParams.h"
#include "net/NeuronValues.h"
#include "net/RecognitionNet.h"
#include "samples/LearnPattern.h"

TRecognitionSystem RecognitionSystem;

namespace
{
constexpr std::uint32_t InputCount = 3;  // Fx, Fz, My
constexpr std::uint32_t OutputCount = 6; // the five classes and one for no class

// Whether the neuron values of the last step are finite. A weight that has become non-finite shows
// here at the next step at the latest, since every input of its neuron's sum meets it.
bool NeuronsFinite(const NetBP& net)
{
    for (std::uint32_t i = 1; i < net.LayerCount; ++i)
        if (!net.GetLayer(i)->NeuronValuesFinite())
            return false;
    return true;
}

// Whether every value that the network file holds, and every weight change, is finite.
bool AllFinite(const NetBP& net)
{
    if (!NeuronsFinite(net))
        return false;
    bool finite = true;
    for (std::uint32_t i = 1; i < net.LayerCount; ++i)
    {
        const LayerBP& layer = *net.GetLayer(i);
        for (std::uint32_t k = 0; k < layer.InputCount; ++k)
            for (std::uint32_t j = 0; j < layer.NeuronCount; ++j)
                finite &= std::isfinite(layer.GetWeight(j, k)) && std::isfinite(layer.GetWeightChange(j, k));
    }
    return finite;
}

// The floats of a network's copy: per layer its sums, outputs and error terms, and from layer 1 on its
// weights and weight changes.
std::size_t CopySize(const NetBP& net)
{
    std::size_t size = 0;
    for (std::uint32_t i = 0; i < net.LayerCount; ++i)
    {
        const LayerBP& layer = *net.GetLayer(i);
        size += 3 * std::size_t(layer.NeuronCount) + 2 * std::size_t(layer.NeuronCount) * layer.InputCount;
    }
    return size;
}

// Visits every value of the copy in one fixed order: the neurons' values, then every weight and its change.
template <typename TVisit> void VisitValues(NetBP& net, TVisit visit)
{
    VisitNeuronValues(net, visit);
    for (std::uint32_t i = 0; i < net.LayerCount; ++i)
    {
        LayerBP& layer = *net.GetLayer(i);
        for (std::uint32_t j = 0; j < layer.NeuronCount; ++j)
            for (std::uint32_t k = 0; k < layer.InputCount; ++k)
            {
                visit(layer.GetWeight(j, k), [&](float v) { layer.SetWeight(j, k, v); });
                visit(layer.GetWeightChange(j, k), [&](float v) { layer.SetWeightChange(j, k, v); });
            }
    }
}
} // namespace

TRecognitionSystem::TRecognitionSystem() = default;

TRecognitionSystem::~TRecognitionSystem() = default;

NewNetResult TRecognitionSystem::NewNet(std::uint32_t hidden)
{
    return NewNet(std::vector<std::uint32_t>{hidden});
}

NewNetResult TRecognitionSystem::NewNet(const std::vector<std::uint32_t>& hidden)
{
    if (hidden.empty() || hidden.size() > MaxHiddenLayers)
        return NewNetFailed;
    // The warm-up is total * 60 / 10 steps in 32-bit arithmetic, so larger counts are refused.
    std::uint64_t total = 0;
    for (const std::uint32_t size : hidden)
    {
        if (size == 0)
            return NewNetFailed;
        total += size;
    }
    if (total > UINT32_MAX / 60)
        return NewNetFailed;
    auto net =
        std::unique_ptr<TRecognitionNet>(new (std::nothrow) TRecognitionNet(InputCount, hidden, OutputCount));
    if (net == nullptr || net->Failed || net->Connect() != ConnectOk)
        return NewNetFailed;
    net->RandomizeWeights(1.0f);
    net->SetStepsLeft(static_cast<std::int32_t>(static_cast<std::uint32_t>(total) * 60u / 10u));
    Net = std::move(net);
    NetModified = false;
    PassUnderWay = false;
    return NewNetOk;
}

int TRecognitionSystem::OpenNet(const std::string& path)
{
    auto net = std::unique_ptr<TRecognitionNet>(new (std::nothrow) TRecognitionNet());
    if (net == nullptr)
        return FileRefused;
    const int result = net->Load(path);
    if (result != FileOk)
        return result;
    if (net->Connect() != ConnectOk || !net->IsUsable())
        return FileRefused;
    Net = std::move(net);
    NetModified = false;
    PassUnderWay = false;
    return FileOk;
}

int TRecognitionSystem::SaveNet(const std::string& path)
{
    if (Net == nullptr || !Net->IsUsable())
        return FileCannotOpen;
    const int result = Net->Save(path);
    if (result == FileOk)
        NetModified = false;
    return result;
}

std::string TRecognitionSystem::GetNetFileName() const
{
    return Net != nullptr ? Net->FileName : std::string();
}

int TRecognitionSystem::KeepPassStart()
{
    const std::size_t size = CopySize(*Net);
    if (size != PassStartSize)
    {
        PassStart.reset(new (std::nothrow) float[size]);
        PassStartSize = PassStart != nullptr ? size : 0;
        if (PassStart == nullptr)
            return 1;
    }
    float* value = PassStart.get();
    VisitValues(*Net, [&](float v, auto) { *value++ = v; });
    PassStartSteps = Net->GetStepsLeft();
    return 0;
}

void TRecognitionSystem::RestorePassStart()
{
    const float* value = PassStart.get();
    VisitValues(*Net, [&](float, auto set) { set(*value++); });
    Net->SetStepsLeft(PassStartSteps);
}

int TRecognitionSystem::LearnPass(const std::atomic<bool>* stop)
{
    BeginPass();
    int result = LearnUnderWay;
    while (result == LearnUnderWay)
        result = ContinuePass(UINT32_MAX, stop);
    return result;
}

void TRecognitionSystem::BeginPass()
{
    PassSteps = 0;
    PassUnderWay = true;
    PassKept = false;
    PassNext = 0;
    PassStartExcess = LastExcess;
}

int TRecognitionSystem::EndPass(int result)
{
    PassUnderWay = false;
    // A diverging pass puts the network back as it was before it, so only the other passes change it.
    if (PassSteps > 0 && result != LearnDiverged)
        NetModified = true;
    return result;
}

int TRecognitionSystem::ContinuePass(std::uint32_t samples, const std::atomic<bool>* stop)
{
    if (!PassUnderWay)
        return LearnNotFinished;
    const std::vector<TPatternElem>& set = LearnPattern.Samples();
    if (PassNext == 0 && (set.empty() || Net == nullptr || !Net->IsUsable()))
        return EndPass(LearnNotFinished);
    // Every path after a step checks the whole network, so that no pass leaves a non-finite value.
    const auto afterSteps = [&](int result) {
        if (PassSteps == 0 || AllFinite(*Net))
            return EndPass(result);
        RestorePassStart();
        return EndPass(LearnDiverged);
    };
    for (std::uint32_t taken = 0; taken < samples || taken == 0; ++taken)
    {
        // The set may have lost samples between two parts.
        if (PassNext >= set.size())
            return afterSteps(LearnNotFinished);
        if (Net->GetStepsLeft() <= 0 && Net->IsStable())
            return afterSteps(LearnFinished);
        const TPatternElem& sample = set[PassNext];
        // A label outside the five classes teaches nothing: the sample makes no step.
        if (IsContactClass(sample.Label))
        {
            if (!PassKept && KeepPassStart() != 0)
                return EndPass(LearnOutOfMemory);
            PassKept = true;
            Net->CountStep();
            Net->LearnSample(sample.Reading, sample.Label);
            ++PassSteps;
            if (!NeuronsFinite(*Net))
            {
                RestorePassStart();
                return EndPass(LearnDiverged);
            }
        }
        ++PassNext;
        if (PassNext >= set.size())
            return afterSteps(LearnNotFinished);
        if (stop != nullptr && PassNext % StopCheckInterval == 0 && stop->load(std::memory_order_relaxed))
            return afterSteps(LearnStopped);
    }
    return LearnUnderWay;
}

void TRecognitionSystem::AbandonPass()
{
    if (!PassUnderWay)
        return;
    if (PassKept)
        RestorePassStart();
    LastExcess = PassStartExcess;
    PassSteps = 0;
    PassUnderWay = false;
}

bool TRecognitionSystem::IsStable() const
{
    return Net == nullptr || Net->IsStable();
}

TRecognitionNet* TRecognitionSystem::GetNet() const
{
    return Net.get();
}
