/*
 * Sends one sum to its kind's formula; the logistic is shifted by 0.5, so a zero sum gives 0.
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
        return StepOf(s);
    case 3:
        return ClampOf(s);
    default:
        return 0.0f;
    }
}
