/*
 * Computes, randomizes and sizes one neuron that owns its arrays. SetInputCount must come first
 * and the input links must then be filled in, since Compute follows each of them. Compute leaves
 * Sum and Output behind, and Derivative works from that Output.
 */
#include "net/Neuron.h"

#include <cmath>
#include <new>

#include "common/Random.h"
#include "net/Activation.h"
#include "net/NetParams.h"

float NeuronFF::Activate()
{
    return ActivationOf(ActivationKind, Sum);
}

void NeuronFF::Compute()
{
    // Each term is 4 * x * w and the total is halved at the end: x = 0.5 and w = 0.25 give 1.0 *
    // 0.5 = 0.5, so Sum = 0.25. Regrouping the factors or the order of additions can change the
    // rounding.
    float sum = 0.0f;
    for (std::uint32_t i = 0; i < InputCount; ++i)
        sum = sum + (2.0f * *Inputs[i]) * (2.0f * Weights[i]);
    Sum = 0.5f * sum;
    Output = Activate();
}

void NeuronFF::RandomizeOutput()
{
    Output = static_cast<float>(Random15()) / 32767.0f - 0.5f;
}

void NeuronFF::RandomizeWeights(float scale)
{
    for (std::uint32_t i = 0; i < InputCount; ++i)
        Weights[i] = (static_cast<float>(Random15()) / 32767.0f - 0.5f) * scale;
}

float NeuronFF::Derivative()
{
    return DerivativeOf(ActivationKind, Output);
}

void NeuronFF::SetInputCount(std::uint32_t n)
{
    Weights.reset();
    Inputs.reset();
    Failed = false;
    // The count stays 0 until both arrays exist, so no loop runs over a missing array.
    InputCount = 0;
    if (n == 0)
        return;
    Weights.reset(new (std::nothrow) float[n]());
    // Skipped when the weights failed, so the one test below covers both allocations.
    Inputs.reset(Weights != nullptr ? new (std::nothrow) const float*[n]() : nullptr);
    if (Inputs == nullptr)
    {
        Weights.reset(); // nothing of a failed neuron stays allocated
        Failed = true;
        return;
    }
    InputCount = n;
}

void NeuronBP::SetInputCount(std::uint32_t n)
{
    NeuronFF::SetInputCount(n);
    WeightChanges.reset();
    if (n == 0 || Failed)
        return;
    WeightChanges.reset(new (std::nothrow) float[n]());
    if (WeightChanges == nullptr)
    {
        NeuronFF::SetInputCount(0); // a failed neuron keeps no arrays and has no inputs
        // Set after the base call, which clears the flag.
        Failed = true;
    }
}

bool NeuronBP::IsStable() const
{
    for (std::uint32_t i = 0; i < InputCount; ++i)
    {
        const float change = std::fabs(WeightChanges[i]);
        if (change > Tolerance)
        {
            LastExcess = change - Tolerance;
            return false;
        }
    }
    return true;
}
