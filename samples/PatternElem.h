#pragma once
#include <cstdint>

#include "common/Types.h"

// One training sample: the class it teaches and the sensor reading.
struct TPatternElem
{
    std::int8_t Label = 0; // the ContactClass, 0 to 4; a file may carry others, which training skips
    SensorReading Reading; // Fx, Fz, My
};
