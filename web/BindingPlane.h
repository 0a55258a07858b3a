#pragma once
#include <cstdint>

#include "net/DecisionMap.h"
#include "samples/SensorErrorSettings.h"

// The plane of the page's maps with the current spreads: the two axes over the range the sensor can
// produce, the third component fixed; "Карта решений" and "Устройство сети" both take it.
inline TMapPlane SensorMapPlane(int xAxis, int yAxis, double fixed, std::uint32_t size)
{
    std::uint32_t fx = 0, fz = 0, my = 0;
    SensorErrors.GetMistakes(fx, fz, my);
    TMapPlane plane;
    plane.XAxis = static_cast<ForceAxis>(xAxis);
    plane.YAxis = static_cast<ForceAxis>(yAxis);
    plane.XRange = SensorRange(plane.XAxis, fx, fz, my);
    plane.YRange = SensorRange(plane.YAxis, fx, fz, my);
    plane.Fixed = static_cast<float>(fixed);
    plane.Size = size;
    return plane;
}
