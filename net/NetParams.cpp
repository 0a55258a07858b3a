/*
 * Holds the values that training and activation read as globals, and the functions that replace
 * them. The single setters store what they are given without a check and hand back the old value,
 * so a caller can restore it. SetNetParams is the checked way in and changes the five settings
 * together or not at all. LastExcess is a result of the stability test rather than a setting, so
 * only the reset here touches it.
 */
#include "net/NetParams.h"

#include <cmath>
#include <utility>

std::int8_t ActivationKind = 0;
float SigmoidGain = InitialSigmoidGain;
float LearningRate = 0.1f;
float Momentum = InitialMomentum;
float Tolerance = 0.000001f;
float LastExcess = 0.0f;

int SetActivationKind(std::uint8_t kind)
{
    const int previous = ActivationKind;
    // The value is narrowed to a signed byte: 255 is kept as -1, and the next call returns it as
    // -1.
    ActivationKind = static_cast<std::int8_t>(kind);
    return previous;
}

float SetLearningRate(float rate)
{
    return std::exchange(LearningRate, rate);
}

float SetTolerance(float tolerance)
{
    return std::exchange(Tolerance, tolerance);
}

float SetSigmoidGain(float gain)
{
    return std::exchange(SigmoidGain, gain);
}

float SetMomentum(float momentum)
{
    return std::exchange(Momentum, momentum);
}

NetParamsCheck CheckNetParams(const TNetParams& params)
{
    // Written so that NaN fails every comparison and so every check.
    if (params.ActivationKind < 0 || params.ActivationKind > 3)
        return BadActivationKind;
    if (!(std::isfinite(params.SigmoidGain) && params.SigmoidGain > 0.0f))
        return BadSigmoidGain;
    if (!(std::isfinite(params.LearningRate) && params.LearningRate >= 0.0f))
        return BadLearningRate;
    // The two bounds already shut out infinity. At 1 the factor 1 - Momentum would be 0, and the
    // error term would no longer move any weight.
    if (!(params.Momentum >= 0.0f && params.Momentum < 1.0f))
        return BadMomentum;
    if (!(std::isfinite(params.Tolerance) && params.Tolerance >= 0.0f))
        return BadTolerance;
    return NetParamsOk;
}

TNetParams GetNetParams()
{
    return {ActivationKind, SigmoidGain, LearningRate, Momentum, Tolerance};
}

NetParamsCheck SetNetParams(const TNetParams& params)
{
    // The check comes before the first assignment, so a refused set cannot leave old and new
    // values mixed.
    const NetParamsCheck check = CheckNetParams(params);
    if (check != NetParamsOk)
        return check;
    ActivationKind = params.ActivationKind;
    SigmoidGain = params.SigmoidGain;
    LearningRate = params.LearningRate;
    Momentum = params.Momentum;
    Tolerance = params.Tolerance;
    return NetParamsOk;
}

void ResetNetParams()
{
    ActivationKind = 0;
    SigmoidGain = InitialSigmoidGain;
    LearningRate = 0.1f;
    Momentum = InitialMomentum;
    Tolerance = 0.000001f;
    LastExcess = 0.0f;
}
