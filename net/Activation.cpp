/*
 * Maps a numeric kind to an activation or its slope; DerivativeOf expects the output that
 * ActivationOf returned, not the sum.
 */
#include "net/Activation.h"

#include <cmath>

#include "net/NetParams.h"

float ActivationOf(std::int8_t kind, float s)
{
    switch (kind)
    {
    case 0:
        return 1.0f / (std::exp(-SigmoidGain * s) + 1.0f) - 0.5f;
    case 1:
        return TanhFloat(s);
    case 2:
        // Zero and NaN fail both comparisons and come back unchanged.
        return s > 0.0f ? 0.5f : s < 0.0f ? -0.5f : s;
    case 3:
        return s > 0.5f ? 0.5f : s < -0.5f ? -0.5f : s;
    default:
        return 0.0f;
    }
}

float DerivativeOf(std::int8_t kind, float y)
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
