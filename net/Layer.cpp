#include "net/Layer.h"

#include <cmath>
#include <cstring>
#include <new>

#include "common/Random.h"
#include "net/Activation.h"
#include "net/Kernels.h"
#include "net/NetBP.h"
#include "net/NetParams.h"

namespace
{
constexpr std::size_t Alignment = 64; // one cache line, the width of an AVX-512 register

std::uint64_t RoundUp8(std::uint64_t n)
{
    return (n + 7) / 8 * 8;
}

float* AllocateZeros(std::size_t count)
{
    void* memory = ::operator new[](count * sizeof(float), std::align_val_t(Alignment), std::nothrow);
    if (memory != nullptr)
        std::memset(memory, 0, count * sizeof(float));
    return static_cast<float*>(memory);
}

void Free(float*& array)
{
    if (array != nullptr)
        ::operator delete[](array, std::align_val_t(Alignment));
    array = nullptr;
}
} // namespace

std::size_t LayerBytes(std::uint32_t neuronCount, std::uint32_t inputCount, bool neuronMajor)
{
    __extension__ using Wide = unsigned __int128;
    const Wide stride = RoundUp8(neuronCount);
    const Wide inputStride = RoundUp8(inputCount);
    Wide floats = 4 * stride + inputStride * stride +
                  (neuronMajor ? 2 * stride * inputStride : Wide(inputCount) * stride);
    const Wide bytes = floats * sizeof(float);
    return bytes > SIZE_MAX / 2 ? SIZE_MAX : static_cast<std::size_t>(bytes);
}

LayerBP::LayerBP(std::uint32_t neuronCount, std::uint32_t inputCount, bool neuronMajor)
{
    if (neuronCount == 0 || LayerBytes(neuronCount, inputCount, neuronMajor) > MaxNetBytes)
        return;
    const std::size_t stride = RoundUp8(neuronCount);
    const std::size_t inputStride = RoundUp8(inputCount);
    Sums = AllocateZeros(stride);
    Outputs = AllocateZeros(stride);
    Deltas = AllocateZeros(stride);
    ScaledDeltas = AllocateZeros(stride);
    Weights =
        AllocateZeros(inputStride * stride + 8); // never empty, so that a layer without inputs has arrays
    bool complete = Sums && Outputs && Deltas && ScaledDeltas && Weights;
    if (complete && !neuronMajor)
    {
        WeightChanges = AllocateZeros(inputCount * stride + 8);
        complete = WeightChanges != nullptr;
    }
    if (complete && neuronMajor)
    {
        // Whole blocks of 8 rows, the rows beyond the neurons zero, for the transposition.
        NeuronWeights = AllocateZeros(stride * inputStride + 8);
        NeuronWeightChanges = AllocateZeros(stride * inputStride + 8);
        complete = NeuronWeights && NeuronWeightChanges;
    }
    if (!complete)
    {
        FreeArrays();
        return;
    }
    Stride = static_cast<std::uint32_t>(stride);
    InputStride = static_cast<std::uint32_t>(inputStride);
    NeuronCount = neuronCount;
    InputCount = inputCount;
    Unallocated = 0;
    Failed = false;
}

LayerBP::~LayerBP()
{
    FreeArrays();
}

void LayerBP::FreeArrays()
{
    Free(Sums);
    Free(Outputs);
    Free(Deltas);
    Free(ScaledDeltas);
    Free(Weights);
    Free(WeightChanges);
    Free(NeuronWeights);
    Free(NeuronWeightChanges);
}

void LayerBP::SetWeight(std::uint32_t j, std::uint32_t k, float value)
{
    Weights[std::size_t(k) * Stride + j] = value;
    if (NeuronWeights != nullptr)
        NeuronWeights[std::size_t(j) * InputStride + k] = value;
}

void LayerBP::SetWeightChange(std::uint32_t j, std::uint32_t k, float value)
{
    if (WeightChanges != nullptr)
        WeightChanges[std::size_t(k) * Stride + j] = value;
    else
        NeuronWeightChanges[std::size_t(j) * InputStride + k] = value;
}

void LayerBP::RefreshInputMajorWeights()
{
    Kernels().Transpose(NeuronWeights, InputStride, Stride, Weights);
}

void LayerBP::Compute()
{
    if (NeuronCount == 0)
        return;
    const TKernels& kernels = Kernels();
    if (Inputs != nullptr)
        kernels.Forward(Inputs, InputCount, Weights, Stride, Sums);
    else
        std::memset(Sums, 0, Stride * sizeof(float)); // unlinked inputs contribute nothing
    if (ActivationKind == 1)
        kernels.Tanh(Sums, Outputs, Stride);
    else
        for (std::uint32_t j = 0; j < NeuronCount; ++j)
            Outputs[j] = ActivationOf(ActivationKind, Sums[j]);
}

void LayerBP::ApplyWeightChanges()
{
    if (NeuronCount == 0)
        return;
    if (NeuronWeights == nullptr)
    {
        Kernels().Subtract(Weights, WeightChanges, std::size_t(InputCount) * Stride);
        return;
    }
    Kernels().Subtract(NeuronWeights, NeuronWeightChanges, std::size_t(NeuronCount) * InputStride);
    RefreshInputMajorWeights();
}

void LayerBP::RandomizeWeights(float scale)
{
    for (std::uint32_t j = 0; j < NeuronCount; ++j)
        for (std::uint32_t k = 0; k < InputCount; ++k)
            SetWeight(j, k, (static_cast<float>(Random15()) / 32767.0f - 0.5f) * scale);
}

bool LayerBP::IsStable() const
{
    if (NeuronWeightChanges != nullptr)
    {
        for (std::uint32_t j = 0; j < NeuronCount; ++j)
        {
            const float* row = NeuronWeightChanges + std::size_t(j) * InputStride;
            const std::uint32_t k = Kernels().FirstAbove(row, InputStride, Tolerance);
            if (k < InputCount)
            {
                LastExcess = std::fabs(row[k]) - Tolerance;
                return false;
            }
        }
        return true;
    }
    // Most often every change is within the tolerance, which one pass over the whole array shows.
    const std::uint32_t total = InputCount * Stride;
    if (Kernels().FirstAbove(WeightChanges, total, Tolerance) == total)
        return true;
    // The earliest neuron with an unstable change: each input row is searched across the neurons at
    // once, then that neuron's changes are taken in input order for the first excess.
    std::uint32_t first = Stride;
    for (std::uint32_t k = 0; k < InputCount && first > 0; ++k)
    {
        const std::uint32_t j =
            Kernels().FirstAbove(WeightChanges + std::size_t(k) * Stride, first, Tolerance);
        first = j < first ? j : first;
    }
    if (first >= NeuronCount)
        return true;
    for (std::uint32_t k = 0; k < InputCount; ++k)
    {
        const float change = std::fabs(GetWeightChange(first, k));
        if (change > Tolerance)
        {
            LastExcess = change - Tolerance;
            return false;
        }
    }
    return true;
}

void LayerBP::ComputeOutputDeltas(const float* targets)
{
    for (std::uint32_t j = 0; j < NeuronCount; ++j)
        Deltas[j] = DerivativeOf(ActivationKind, Outputs[j]) * (Outputs[j] - targets[j]);
}

void LayerBP::ComputeHiddenDeltas(const LayerBP& next)
{
    const bool tanhKind = ActivationKind == 1;
    if (next.NeuronWeights != nullptr)
        Kernels().BackSums(next.Deltas, next.NeuronCount, next.NeuronWeights, next.InputStride, Outputs,
                           tanhKind, Deltas);
    else if (next.Stride == 8 && next.InputCount == NeuronCount)
        Kernels().SmallBack(next.Deltas, next.NeuronCount, nullptr, next.Weights, nullptr, Outputs,
                            NeuronCount, tanhKind, 0.0f, 0.0f, false, Deltas);
    else
        for (std::uint32_t j = 0; j < NeuronCount && j < next.InputCount; ++j)
        {
            float s = 0.0f;
            for (std::uint32_t k = 0; k < next.NeuronCount; ++k)
                s = s + next.Deltas[k] * next.GetWeight(k, j);
            Deltas[j] = tanhKind ? (1.0f - Outputs[j] * Outputs[j]) * s : s;
        }
    if (!tanhKind)
        for (std::uint32_t j = 0; j < NeuronCount; ++j)
            Deltas[j] = DerivativeOf(ActivationKind, Outputs[j]) * Deltas[j];
}

bool LayerBP::ComputeHiddenDeltasAndApplyChangesOf(LayerBP& next)
{
    if (NeuronCount == 0 || next.NeuronWeights != nullptr || next.Stride != 8 || next.Inputs != Outputs ||
        next.InputCount != NeuronCount)
        return false;
    const bool tanhKind = ActivationKind == 1;
    next.ScaleDeltas();
    Kernels().SmallBack(next.Deltas, next.NeuronCount, next.ScaledDeltas, next.Weights, next.WeightChanges,
                        Outputs, NeuronCount, tanhKind, LearningRate, Momentum, true, Deltas);
    if (!tanhKind)
        for (std::uint32_t j = 0; j < NeuronCount; ++j)
            Deltas[j] = DerivativeOf(ActivationKind, Outputs[j]) * Deltas[j];
    return true;
}

void LayerBP::ScaleDeltas()
{
    const float keep = 1.0f - Momentum;
    for (std::uint32_t j = 0; j < Stride; ++j)
        ScaledDeltas[j] = keep * Deltas[j];
}

void LayerBP::ComputeWeightChanges(bool apply)
{
    if (NeuronCount == 0 || Inputs == nullptr)
        return;
    ScaleDeltas();
    const TKernels& kernels = Kernels();
    if (NeuronWeights == nullptr)
    {
        kernels.ChangesByInput(ScaledDeltas, Inputs, InputCount, Stride, LearningRate, Momentum,
                               WeightChanges, Weights, apply);
        return;
    }
    kernels.ChangesByNeuron(ScaledDeltas, Inputs, NeuronCount, InputStride, LearningRate, Momentum,
                            NeuronWeightChanges, NeuronWeights, apply);
    if (apply)
        RefreshInputMajorWeights();
}
