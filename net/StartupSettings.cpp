/*
 * Hands the start-up values on to the network library's training parameters and to the hole part's
 * size, and nothing changes until a front end calls the Apply functions.
 */
#include "net/StartupSettings.h"

#include "net/NetParams.h"
#include "scene/HolePart.h"

TStartupSettings DefaultStartupSettings()
{
    return TStartupSettings{};
}

void ApplyNetParams(const TStartupSettings& settings)
{
    SetActivationKind(settings.ActivationKind);
    SetLearningRate(settings.LearningRate);
    SetTolerance(settings.Tolerance);
}

TNetParams StartupNetParams(const TStartupSettings& settings)
{
    // Gain and momentum come from the library's initial constants, not its present values, so
    // later changes do not show here.
    return {static_cast<std::int8_t>(settings.ActivationKind), InitialSigmoidGain, settings.LearningRate,
            InitialMomentum, settings.Tolerance};
}

void ApplySceneArea(const TStartupSettings& settings)
{
    HolePart.SetAreaWidth(settings.AreaWidth);
    HolePart.SetAreaHeight(settings.AreaHeight);
}
