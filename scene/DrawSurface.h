#pragma once
#include <cstdint>

// A colour as 0xRRGGBB.
using TColor = std::uint32_t;
constexpr TColor Red = 0xFF0000;
constexpr TColor Green = 0x008000;
constexpr TColor White = 0xFFFFFF;

// The few drawing operations the scene needs. Coordinates are whole pixels of the drawing area;
// drawing outside the area is clipped by the surface. The desktop program draws on an image, the
// tests record the calls.
class TDrawSurface
{
  public:
    virtual ~TDrawSurface() = default;
    virtual TColor BackgroundColor() const = 0; // the colour of the cleared area; erasing draws in it
    virtual void SetPenColor(TColor color) = 0; // pen one pixel wide, solid
    virtual void SetFillColor(TColor color) = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0; // from the current position, which moves to (x, y)
    virtual void Ellipse(int x1, int y1, int x2, int y2) = 0; // inscribed in the box, outlined and filled
};
