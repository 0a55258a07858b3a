#pragma once
#include "common/Types.h"

// The simulated wrist force/torque sensor: the nominal reading of a contact state, scaled to -1..1 and
// disturbed by the error spreads of SensorErrors, read afresh on every call.
class TForceSensor
{
  public:
    // Draws one number per nonzero spread, in the order Fx, Fz, My.
    SensorReading Read(ContactState state) const;
};
