/*
 * Copies a settings object into the global network parameters and the shared hole part; the
 * previous values that the network setters return are dropped.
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

void ApplySceneArea(const TStartupSettings& settings)
{
    HolePart.SetAreaWidth(settings.AreaWidth);
    HolePart.SetAreaHeight(settings.AreaHeight);
}
