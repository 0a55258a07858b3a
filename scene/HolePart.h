#pragma once
#include "scene/DrawSurface.h"
#include "scene/Point.h"

// The fixed part: a flat surface with a hole whose mouth is chamfered. Points are pixel coordinates
// of the drawing area, x to the right, y downward.
class THolePart
{
  public:
    void SetAreaWidth(double width);   // set once at start-up, to the drawing area's width in pixels
    void SetAreaHeight(double height); // set once at start-up, to the drawing area's height in pixels
    double GetChamferAngle() const;

    TPoint SurfaceLeftEnd() const;  // (10, surface)
    TPoint SurfaceRightEnd() const; // (area width - 10, surface)
    TPoint MouthLeft() const;       // where the left chamfer face meets the surface
    TPoint MouthRight() const;
    TPoint EdgeLeft() const; // where the left chamfer face meets the hole wall
    TPoint EdgeRight() const;
    TPoint WallLeftBottom() const; // the lower end of the left wall, 10 above the area's bottom
    TPoint WallRightBottom() const;

    // Two polylines in the given colour: the left surface, chamfer face and wall, then the right ones.
    void Draw(TDrawSurface& canvas, TColor color) const;

    double AreaWidth = 0.0; // the drawing area's width in pixels; 0 until it is known
    double AreaHeight =
        0.0; // the drawing area's height in pixels, 0 until known; the surface lies at half of it
    double HoleHalfWidth = 38.0;  // half the width of the hole, in pixels
    double MouthHalfWidth = 65.0; // half the width of the chamfer's mouth at the surface, in pixels
    double ChamferAngle =
        1.57075; // full opening angle of the chamfer in radians: a right angle, pi as 3.1415
};

// The part of the scene; the peg's step and contact detection read it directly.
extern THolePart HolePart;
