/*
 * Holds the network parameters as plain globals; each setter stores its argument as given and
 * hands back the value it replaced, so a caller can put it back later.
 */
#include "net/NetParams.h"

std::int8_t ActivationKind = 0;
float SigmoidGain = 2.0f;
float LearningRate = 0.1f;
float Momentum = 0.0f;
float Tolerance = 0.000001f;
float LastExcess = 0.0f;

int SetActivationKind(std::uint8_t kind)
{
    const int previous = ActivationKind;
    // Kind 200 is stored as -56, which the next call then returns.
    ActivationKind = static_cast<std::int8_t>(kind);
    return previous;
}

float SetLearningRate(float rate)
{
    const float previous = LearningRate;
    LearningRate = rate;
    return previous;
}

float SetTolerance(float tolerance)
{
    const float previous = Tolerance;
    Tolerance = tolerance;
    return previous;
}

void ResetNetParams()
{
    ActivationKind = 0;
    SigmoidGain = 2.0f;
    LearningRate = 0.1f;
    Momentum = 0.0f;
    Tolerance = 0.000001f;
    LastExcess = 0.0f;
}
