#include "scene/DrawSurface.h"
#include "scene/Peg.h"
#include "scene/Pixel.h"

#include <initializer_list>

namespace
{
bool IsOneOf(ContactState state, std::initializer_list<ContactState> states)
{
    for (ContactState s : states)
        if (s == state)
            return true;
    return false;
}

// A lower corner's circle turns red while that corner presses on the surface, a chamfer or a wall.
TColor LeftCircleColor(ContactState state)
{
    using enum ContactState;
    return IsOneOf(state, {LeftSurface, LeftChamfer, RightTwoPoint, RightJamming}) ? Red : Green;
}

TColor RightCircleColor(ContactState state)
{
    using enum ContactState;
    return IsOneOf(state, {RightSurface, RightChamfer, LeftTwoPoint, LeftJamming}) ? Red : Green;
}

// A side turns red while it leans on an edge of the hole; the whole outline is green once inserted.
TColor SideColor(ContactState state, ContactState onePoint, ContactState twoPoint)
{
    using enum ContactState;
    if (IsOneOf(state, {onePoint, twoPoint, LeftJamming, RightJamming}))
        return Red;
    if (IsOneOf(state, {LeftCompleted, RightCompleted}))
        return Green;
    return White;
}

// The lower and upper edges: red in jamming, green once inserted, white otherwise.
TColor EdgeColor(ContactState state)
{
    using enum ContactState;
    if (IsOneOf(state, {LeftJamming, RightJamming}))
        return Red;
    if (IsOneOf(state, {LeftCompleted, RightCompleted}))
        return Green;
    return White;
}

void CornerCircle(TDrawSurface& canvas, TPoint corner, double r, TColor pen)
{
    canvas.SetPenColor(pen);
    canvas.SetFillColor(canvas.BackgroundColor());
    canvas.Ellipse(ToPixel(corner.X - r), ToPixel(corner.Y - r), ToPixel(corner.X + r),
                   ToPixel(corner.Y + r));
}
} // namespace

void TPeg::Draw(TDrawSurface& canvas, bool visible) const
{
    // Erasing draws exactly the same figures in the background colour.
    const TColor background = canvas.BackgroundColor();
    auto pen = [&](TColor color) { canvas.SetPenColor(visible ? color : background); };
    auto lineTo = [&](TPoint p) { canvas.LineTo(ToPixel(p.X), ToPixel(p.Y)); };

    const double r = ContactRadius;
    const TPoint ll = LowerLeft();
    const TPoint lr = LowerRight();
    const TColor edge = EdgeColor(State);

    CornerCircle(canvas, ll, r, visible ? LeftCircleColor(State) : background);
    CornerCircle(canvas, lr, r, visible ? RightCircleColor(State) : background);
    canvas.MoveTo(ToPixel(X), ToPixel(Y));
    pen(edge);
    lineTo(ll);
    pen(SideColor(State, ContactState::LeftOnePoint, ContactState::LeftTwoPoint));
    lineTo(UpperLeft());
    pen(edge);
    lineTo(UpperRight());
    pen(SideColor(State, ContactState::RightOnePoint, ContactState::RightTwoPoint));
    lineTo(lr);
    pen(edge);
    canvas.LineTo(ToPixel(X), ToPixel(Y));
}
