#pragma once
#include <cstddef>
#include <cstdint>

#include "net/NetParams.h"

// The activation functions of the library and their derivatives. Every path that computes an
// activation (a single neuron, a layer, any vector width) goes through these, so results agree bit
// for bit.

// The hyperbolic tangent in float, within 1 ulp of std::tanh; NaN stays NaN, the sign of zero is kept.
float TanhFloat(float x);

// The step and clamp kinds, inline so that a layer's loop over its neurons runs without a call or a
// branch per neuron; ActivationOf gives the same.
inline float StepOf(float s)
{
    return s > 0.0f ? 0.5f : s < 0.0f ? -0.5f : s;
}
inline float ClampOf(float s)
{
    return s > 0.5f ? 0.5f : s < -0.5f ? -0.5f : s;
}

// The activation of kind at sum s: 0 logistic 1/(e^(-g s) + 1) - 0.5, 1 tanh, 2 step, 3 clamp,
// any other kind 0.
float ActivationOf(std::int8_t kind, float s);

// The derivative of kind through the output y: 0 g (y + 0.5)(0.5 - y), 1 1 - y y, others 1. Inline, so
// that a layer's loop over its neurons takes the kind's formula without a call per neuron.
inline float DerivativeOf(std::int8_t kind, float y)
{
    switch (kind)
    {
    case 0:
        return SigmoidGain * (y + 0.5f) * (0.5f - y);
    case 1:
        return 1.0f - y * y;
    default:
        return 1.0f;
    }
}
