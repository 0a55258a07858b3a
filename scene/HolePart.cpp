#include "scene/HolePart.h"

#include "scene/Pixel.h"

#include <cmath>

THolePart HolePart;

void THolePart::SetAreaWidth(double width)
{
    AreaWidth = width;
}

void THolePart::SetAreaHeight(double height)
{
    AreaHeight = height;
}

double THolePart::GetChamferAngle() const
{
    return ChamferAngle;
}

namespace
{
// The flat surface lies across the middle of the area.
double SurfaceY(const THolePart& part)
{
    return part.AreaHeight / 2;
}

double CentreX(const THolePart& part)
{
    return part.AreaWidth / 2;
}

// Where the chamfer faces meet the hole walls: the chamfer takes up the difference of the two half
// widths horizontally, and that divided by tan(half the opening angle) vertically.
double EdgeY(const THolePart& part)
{
    const double t = std::tan(part.ChamferAngle / 2);
    return SurfaceY(part) + (part.MouthHalfWidth - part.HoleHalfWidth) / t;
}

// The surface stops 10 pixels short of the area's sides and the walls 10 short of its bottom.
constexpr double Margin = 10.0;
} // namespace

TPoint THolePart::SurfaceLeftEnd() const
{
    return {Margin, SurfaceY(*this)};
}

TPoint THolePart::SurfaceRightEnd() const
{
    return {AreaWidth - Margin, SurfaceY(*this)};
}

TPoint THolePart::MouthLeft() const
{
    return {CentreX(*this) - MouthHalfWidth, SurfaceY(*this)};
}

TPoint THolePart::MouthRight() const
{
    return {CentreX(*this) + MouthHalfWidth, SurfaceY(*this)};
}

TPoint THolePart::EdgeLeft() const
{
    return {CentreX(*this) - HoleHalfWidth, EdgeY(*this)};
}

TPoint THolePart::EdgeRight() const
{
    return {CentreX(*this) + HoleHalfWidth, EdgeY(*this)};
}

TPoint THolePart::WallLeftBottom() const
{
    return {CentreX(*this) - HoleHalfWidth, AreaHeight - Margin};
}

TPoint THolePart::WallRightBottom() const
{
    return {CentreX(*this) + HoleHalfWidth, AreaHeight - Margin};
}

namespace
{
void Polyline(TDrawSurface& canvas, const TPoint (&points)[4])
{
    canvas.MoveTo(ToPixel(points[0].X), ToPixel(points[0].Y));
    for (int i = 1; i < 4; ++i)
        canvas.LineTo(ToPixel(points[i].X), ToPixel(points[i].Y));
}
} // namespace

void THolePart::Draw(TDrawSurface& canvas, TColor color) const
{
    canvas.SetPenColor(color);
    canvas.SetFillColor(color);
    // The hole stays open at the bottom: the walls just end.
    Polyline(canvas, {SurfaceLeftEnd(), MouthLeft(), EdgeLeft(), WallLeftBottom()});
    Polyline(canvas, {SurfaceRightEnd(), MouthRight(), EdgeRight(), WallRightBottom()});
}
