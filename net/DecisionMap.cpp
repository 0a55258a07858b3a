/*
 * Turns a plane of the force space into a grid of recognised classes. A plane is checked first,
 * since the grid arithmetic relies on distinct axes, finite ranges and a size of at least 2. Each
 * grid index then becomes a coordinate, two coordinates and the fixed value become a reading, and
 * the network classifies the readings one row at a time. The full map is the row computation run
 * over all rows, and SensorRange derives the interval of one axis from the nominal readings.
 */
#include "net/DecisionMap.h"

#include <algorithm>
#include <cmath>

#include "net/RecognitionNet.h"
#include "scene/ForceSensor.h"

const char* ForceAxisName(ForceAxis axis)
{
    switch (axis)
    {
    case ForceAxis::Fx:
        return "Fx";
    case ForceAxis::Fz:
        return "Fz";
    case ForceAxis::My:
        return "My";
    }
    return "";
}

float AxisValue(const SensorReading& reading, ForceAxis axis)
{
    switch (axis)
    {
    case ForceAxis::Fx:
        return reading.Fx;
    case ForceAxis::Fz:
        return reading.Fz;
    case ForceAxis::My:
        return reading.My;
    }
    return 0.0f;
}

void SetAxisValue(SensorReading& reading, ForceAxis axis, float value)
{
    switch (axis)
    {
    case ForceAxis::Fx:
        reading.Fx = value;
        break;
    case ForceAxis::Fz:
        reading.Fz = value;
        break;
    case ForceAxis::My:
        reading.My = value;
        break;
    }
}

TAxisRange SensorRange(ForceAxis axis, std::uint32_t fxSpread, std::uint32_t fzSpread, std::uint32_t mySpread)
{
    const std::uint32_t spread = axis == ForceAxis::Fx   ? fxSpread
                                 : axis == ForceAxis::Fz ? fzSpread
                                                         : mySpread;
    // A disturbed component is monotone in the factor's index k, so the first and the last factor give
    // its extremes; which of the two is lower depends on the sign of the nominal value, and for very
    // wide spreads the lowest factor is negative.
    const std::uint32_t lastK = spread == 0 ? 0 : spread - 1;
    // Both ends start at 0 and only move outwards, so 0 stays inside even when all values share
    // one sign.
    TAxisRange range;
    for (int state = 0; state < ContactStateCount; ++state)
    {
        const float nominal = AxisValue(NominalReading(static_cast<ContactState>(state)), axis);
        for (const std::uint32_t k : {0u, lastK})
        {
            const float value = DisturbedValue(nominal, spread, k);
            range.Min = std::min(range.Min, value);
            range.Max = std::max(range.Max, value);
        }
    }
    return range;
}

int CheckMapPlane(const TMapPlane& plane)
{
    const auto validAxis = [](ForceAxis axis) { return static_cast<int>(axis) < ForceAxisCount; };
    // MapReading depends on this: for Fx and My it finds the third component as 3 - 0 - 2 = 1, Fz,
    // which equal or out-of-range axes would break.
    if (!validAxis(plane.XAxis) || !validAxis(plane.YAxis) || plane.XAxis == plane.YAxis)
        return MapBadAxes;
    if (plane.Size < 2 || plane.Size > MaxMapSize)
        return MapBadSize;
    for (const TAxisRange& range : {plane.XRange, plane.YRange})
        if (!std::isfinite(range.Min) || !std::isfinite(range.Max) || range.Min > range.Max)
            return MapBadRange;
    if (!std::isfinite(plane.Fixed))
        return MapBadRange;
    return MapOk;
}

float MapCoordinate(const TAxisRange& range, std::uint32_t size, std::uint32_t index)
{
    // The last index returns Max itself rather than a rounded result, and a size below 2 never
    // reaches the division by size - 1.
    if (size < 2 || index + 1 >= size)
        return index == 0 ? range.Min : range.Max;
    // In double, max - min cannot overflow even for ends near the float limits. With -2 to 2 and
    // size 5, index 1 gives -2 + 4 * 1 / 4 = -1.
    const double min = range.Min;
    const double max = range.Max;
    return static_cast<float>(min + (max - min) * static_cast<double>(index) / static_cast<double>(size - 1));
}

SensorReading MapReading(const TMapPlane& plane, std::uint32_t column, std::uint32_t row)
{
    // The third component is the one that is neither axis: the axes' indices sum to 3 with it.
    const auto fixedAxis =
        static_cast<ForceAxis>(3 - static_cast<int>(plane.XAxis) - static_cast<int>(plane.YAxis));
    SensorReading reading;
    SetAxisValue(reading, fixedAxis, plane.Fixed);
    SetAxisValue(reading, plane.XAxis, MapCoordinate(plane.XRange, plane.Size, column));
    SetAxisValue(reading, plane.YAxis, MapCoordinate(plane.YRange, plane.Size, row));
    return reading;
}

int ComputeDecisionRows(TRecognitionNet& net, const TMapPlane& plane, std::uint32_t first,
                        std::uint32_t count, ContactClass* classes)
{
    if (const int result = CheckMapPlane(plane); result != MapOk)
        return result;
    // Comparing count with what is left after first avoids a sum that could wrap: with Size 256
    // and first 250, count may be at most 6. A first equal to Size passes with count 0 and
    // computes nothing.
    if (first > plane.Size || count > plane.Size - first)
        return MapBadRows;
    // One row per batch: the readings of a row share its Y value and the batch stays small.
    std::vector<SensorReading> readings(plane.Size);
    for (std::uint32_t row = first; row < first + count; ++row)
    {
        for (std::uint32_t column = 0; column < plane.Size; ++column)
            readings[column] = MapReading(plane, column, row);
        // The output offset counts from first, so classes needs room for count rows only: with
        // first 8 and Size 256, row 10 starts at element 512.
        net.RecognizeBatch(readings.data(), readings.size(),
                           classes + static_cast<std::size_t>(row - first) * plane.Size);
    }
    return MapOk;
}

int ComputeDecisionMap(TRecognitionNet& net, const TMapPlane& plane, std::vector<ContactClass>& classes)
{
    // Cleared before the check, so a rejected plane leaves no classes from an earlier call.
    classes.clear();
    if (const int result = CheckMapPlane(plane); result != MapOk)
        return result;
    // Sized up front because ComputeDecisionRows writes through a bare pointer and cannot grow the
    // vector.
    classes.resize(static_cast<std::size_t>(plane.Size) * plane.Size);
    return ComputeDecisionRows(net, plane, 0, plane.Size, classes.data());
}
