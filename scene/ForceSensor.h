#pragma once
#include <cstdint>

#include "common/Types.h"

// The simulated wrist force/torque sensor: the nominal reading of a contact state, scaled to -1..1 and
// disturbed by the error spreads of SensorErrors, read afresh on every call.
class TForceSensor
{
  public:
    // Draws one number per nonzero spread, in the order Fx, Fz, My.
    SensorReading Read(ContactState state) const;
};

// The scaled reading of a state before the noise, which Read gives with every spread 0; (0, 0, 0) for a
// value outside 0 to 12.
SensorReading NominalReading(ContactState state);

// What the k-th of a spread's equally likely factors 1 + (k - spread/2) / 100 makes of a scaled
// component, k = 0 .. spread - 1 (k = 0 for a spread of 0). Read applies it with k drawn at random.
float DisturbedValue(float value, std::uint32_t spread, std::uint32_t k);
