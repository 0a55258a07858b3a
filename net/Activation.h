#pragma once
#include <cstddef>
#include <cstdint>

// The activation functions of the library and their derivatives. Every path that computes an
// activation (a single neuron, a layer, any vector width) goes through these, so results agree bit
// for bit.

// The hyperbolic tangent in float, within 1 ulp of std::tanh; NaN stays NaN, the sign of zero is kept.
float TanhFloat(float x);

// The activation of kind at sum s: 0 logistic 1/(e^(-g s) + 1) - 0.5, 1 tanh, 2 step, 3 clamp,
// any other kind 0.
float ActivationOf(std::int8_t kind, float s);

// The derivative of kind through the output y: 0 g (y + 0.5)(0.5 - y), 1 1 - y y, others 1.
float DerivativeOf(std::int8_t kind, float y);
