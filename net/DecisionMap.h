#pragma once
#include <cstdint>
#include <vector>

#include "common/Types.h"

class TRecognitionNet;

// The class that a network gives over a plane of the force space: two components of the reading vary
// over a grid, the third stays fixed.

// The components of a reading, in the order of the network's inputs.
enum class ForceAxis : std::uint8_t
{
    Fx = 0,
    Fz = 1,
    My = 2,
};
constexpr int ForceAxisCount = 3;

const char* ForceAxisName(ForceAxis axis); // "Fx", "Fz", "My"; "" outside 0 to 2
float AxisValue(const SensorReading& reading, ForceAxis axis);
void SetAxisValue(SensorReading& reading, ForceAxis axis, float value);

// A closed interval of one component, scaled like the readings.
struct TAxisRange
{
    float Min = 0.0f; // 0; the lowest value
    float Max = 0.0f; // 0; the highest value, not below Min
};

// The smallest interval holding the component of every reading that the sensor can produce with these
// spreads in percent, whatever the contact state; it always holds 0, the reading without force.
TAxisRange SensorRange(ForceAxis axis, std::uint32_t fxSpread, std::uint32_t fzSpread,
                       std::uint32_t mySpread);

// The largest grid side: a map of 4096 x 4096 classes takes 16 MiB.
constexpr std::uint32_t MaxMapSize = 4096;

// Which plane a map covers and how finely.
struct TMapPlane
{
    ForceAxis XAxis = ForceAxis::Fx; // Fx; the component along the columns
    ForceAxis YAxis = ForceAxis::Fz; // Fz; the component along the rows, not XAxis
    TAxisRange XRange;               // 0..0; the columns run from Min (column 0) to Max (the last)
    TAxisRange YRange;               // 0..0; the rows run from Min (row 0) to Max (the last)
    float Fixed = 0.0f;              // 0; the value of the third component
    std::uint32_t Size = 256;        // 256; columns and rows, 2 to MaxMapSize
};

// Results of the map operations.
enum : int
{
    MapOk = 0,
    MapBadAxes = 1,  // the two axes are the same or not a component
    MapBadSize = 2,  // Size outside 2 to MaxMapSize
    MapBadRange = 3, // a range end is not finite, or Min is above Max
    MapBadRows = 4,  // the rows asked for go past the last row
};

// MapOk, or the result code of the first thing wrong with the plane.
int CheckMapPlane(const TMapPlane& plane);
// The value at grid index 0 .. size - 1: Min + (Max - Min) * index / (size - 1), exactly Max at the end.
float MapCoordinate(const TAxisRange& range, std::uint32_t size, std::uint32_t index);
// The reading at a grid point of a valid plane.
SensorReading MapReading(const TMapPlane& plane, std::uint32_t column, std::uint32_t row);

// Recognises rows first .. first + count - 1 through RecognizeBatch into classes[(row - first) * Size +
// column], each point getting the class that SetInput and Recognize give its reading; a window
// computes a large map a few rows at a time. MapOk, or a result code with classes untouched.
int ComputeDecisionRows(TRecognitionNet& net, const TMapPlane& plane, std::uint32_t first,
                        std::uint32_t count, ContactClass* classes);
// The whole map, row by row: classes holds Size * Size classes on MapOk and is left empty otherwise.
int ComputeDecisionMap(TRecognitionNet& net, const TMapPlane& plane, std::vector<ContactClass>& classes);
