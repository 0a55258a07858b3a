#pragma once

// A point of the scene in pixel coordinates, held as doubles.
struct TPoint
{
    double X = 0.0;
    double Y = 0.0;
};
