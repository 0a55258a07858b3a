#pragma once
#include <cmath>

// Scene coordinates become whole pixels by truncation toward zero (97.5 -> 97, -46.6 -> -46).
// Coordinates beyond a million pixels are held at that distance first: a peg jogged far out of the
// area then still converts safely, and since no figure of the scene is longer than a few hundred
// pixels, a figure with a coordinate that far away has nothing inside the area to change.
constexpr double PixelLimit = 1000000.0;

inline int ToPixel(double coordinate)
{
    if (std::isnan(coordinate))
        return 0;
    if (coordinate > PixelLimit)
        return static_cast<int>(PixelLimit);
    if (coordinate < -PixelLimit)
        return -static_cast<int>(PixelLimit);
    return static_cast<int>(coordinate);
}
