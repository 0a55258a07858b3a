/*
 * Computes single neurons over arrays that each neuron owns. SetInputCount comes first and leaves
 * all links null, so the caller must point every link at a float before Compute reads through it.
 * Compute stores Sum before Output, because the activation reads Sum; the derivative in turn reads
 * Output.
 */
#include "net/Neuron.h"

#include <cmath>
#include <new>

#include "common/Random.h"
#include "net/Activation.h"
#include "net/NetParams.h"

NeuronFF::~NeuronFF()
{
    delete[] Weights;
    delete[] Inputs;
}

float NeuronFF::Activate()
{
    return ActivationOf(ActivationKind, Sum);
}

void NeuronFF::Compute()
{
    float sum = 0.0f;
    for (std::uint32_t i = 0; i < InputCount; ++i)
        sum = sum + (2.0f * *Inputs[i]) * (2.0f * Weights[i]);
    // The doubled factors and the half leave 2 * x * w: x = 0.5 and w = 0.25 add 1.0 * 0.5, and
    // Sum becomes 0.25.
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
    delete[] Weights;
    delete[] Inputs;
    Weights = nullptr;
    Inputs = nullptr;
    Failed = false;
    InputCount = 0;
    if (n == 0)
        return;
    Weights = new (std::nothrow) float[n]();
    // Inputs is null after either failure, so one test covers both.
    Inputs = Weights != nullptr ? new (std::nothrow) const float*[n]() : nullptr;
    if (Inputs == nullptr)
    {
        delete[] Weights; // nothing of a failed neuron stays allocated
        Weights = nullptr;
        Failed = true;
        return;
    }
    InputCount = n;
}

NeuronBP::~NeuronBP()
{
    delete[] WeightChanges;
}

void NeuronBP::SetInputCount(std::uint32_t n)
{
    NeuronFF::SetInputCount(n);
    delete[] WeightChanges;
    WeightChanges = nullptr;
    if (n == 0 || Failed)
        return;
    WeightChanges = new (std::nothrow) float[n]();
    if (WeightChanges == nullptr)
    {
        // The base call clears Failed, so the flag must be set after it.
        NeuronFF::SetInputCount(0); // a failed neuron keeps no arrays and has no inputs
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
