#include "scene/Peg.h"

#include "scene/HolePart.h"

#include <cmath>

TPeg Peg;

TPoint TPeg::LowerLeft() const
{
    const double h = Width / 2;
    return {X - h * std::cos(Angle), Y + h * std::sin(Angle)};
}

TPoint TPeg::LowerRight() const
{
    const double h = Width / 2;
    return {X + h * std::cos(Angle), Y - h * std::sin(Angle)};
}

TPoint TPeg::UpperLeft() const
{
    const double h = Width / 2;
    const double ca = std::cos(Angle);
    const double sa = std::sin(Angle);
    return {X - h * ca - Length * sa, Y + h * sa - Length * ca};
}

TPoint TPeg::UpperRight() const
{
    const double h = Width / 2;
    const double ca = std::cos(Angle);
    const double sa = std::sin(Angle);
    return {X + h * ca - Length * sa, Y - h * sa - Length * ca};
}

ContactState TPeg::GetReportedState() const
{
    return ReportedState;
}

namespace
{
// What the state at the start of a step makes of the jog command.
struct TReaction
{
    ControlMode Mode;
    MotionCommand Command;
    bool Redirected = false; // the step reports the state it started in
    bool Nested = false;     // a straightening step runs first (two-point contact pressed down)
};

TReaction Redirect(ControlMode mode, MotionCommand command)
{
    return {mode, command, true, false};
}

TReaction React(ContactState state, ControlMode mode, MotionCommand command)
{
    using enum MotionCommand;
    constexpr ControlMode XY = ControlMode::XYMode;
    constexpr ControlMode Gripper = ControlMode::GripperMode;
    const TReaction asSelected{mode, command};
    const TReaction blocked{mode, None};
    const bool gripper = mode == Gripper;

    switch (state)
    {
    case ContactState::LeftSurface:
        if (command == Down)
            return Redirect(XY, Right);
        if (command == Left && gripper)
            return Redirect(XY, Left);
        return command == ClockWise ? blocked : asSelected;
    case ContactState::RightSurface:
        if (command == Down)
            return Redirect(XY, Left);
        if (command == Right && gripper)
            return Redirect(XY, Right);
        return command == AntiClockWise ? blocked : asSelected;
    case ContactState::LeftChamfer:
        if (command == Down)
            return Redirect(XY, Right);
        return command == Left ? Redirect(Gripper, Up) : asSelected;
    case ContactState::RightChamfer:
        if (command == Down)
            return Redirect(XY, Left);
        return command == Right ? Redirect(Gripper, Up) : asSelected;
    case ContactState::LeftOnePoint:
        if (command == Down && !gripper)
            return Redirect(Gripper, Down);
        if (command == Left)
            return Redirect(Gripper, Up);
        return command == ClockWise ? blocked : asSelected;
    case ContactState::RightOnePoint:
        if (command == Down && !gripper)
            return Redirect(Gripper, Down);
        if (command == Right)
            return Redirect(Gripper, Up);
        return command == AntiClockWise ? blocked : asSelected;
    case ContactState::LeftTwoPoint:
        if (command == Down)
            return {XY, Down, true, true};
        if (command == Left)
            return Redirect(mode, Up);
        return command == Right || command == ClockWise ? blocked : asSelected;
    case ContactState::RightTwoPoint:
        if (command == Down)
            return {XY, Down, true, true};
        if (command == Right)
            return Redirect(mode, Up);
        return command == Left || command == AntiClockWise ? blocked : asSelected;
    case ContactState::LeftJamming:
        return command == Up || command == AntiClockWise ? asSelected : blocked;
    case ContactState::RightJamming:
        return command == Up || command == ClockWise ? asSelected : blocked;
    case ContactState::LeftCompleted:
    case ContactState::RightCompleted:
        return command == Up ? asSelected : blocked;
    default:
        return asSelected;
    }
}
} // namespace

void TPeg::Step(ControlMode mode, MotionCommand command)
{
    const ContactState entryState = State;
    const TReaction reaction = React(entryState, mode, command);
    if (reaction.Nested)
    {
        // Pressing down on a two-point contact first turns the peg toward upright.
        const bool left = entryState == ContactState::LeftTwoPoint;
        Step(ControlMode::XYMode, left ? MotionCommand::AntiClockWise : MotionCommand::ClockWise);
    }

    const double ca = std::cos(Angle);
    const double sa = std::sin(Angle);
    const double l = StepLength;
    const bool gripper = reaction.Mode == ControlMode::GripperMode;
    // A rotation stops short of half the chamfer's opening angle on either side.
    const double angleLimit = HolePart.GetChamferAngle() / 2;
    switch (reaction.Command)
    {
    case MotionCommand::Up:
        if (gripper)
        {
            X -= sa * l;
            Y -= ca * l;
        }
        else
            Y -= l;
        break;
    case MotionCommand::Down:
        if (gripper)
        {
            X += sa * l;
            Y += ca * l;
        }
        else
            Y += l;
        break;
    case MotionCommand::Right:
        if (gripper)
        {
            X += ca * l;
            Y -= sa * l;
        }
        else
            X += l;
        break;
    case MotionCommand::Left:
        if (gripper)
        {
            X -= ca * l;
            Y += sa * l;
        }
        else
            X -= l;
        break;
    case MotionCommand::ClockWise:
        if (Angle + AngleStep < angleLimit)
            Angle += AngleStep;
        break;
    case MotionCommand::AntiClockWise:
        if (Angle - AngleStep > -angleLimit)
            Angle -= AngleStep;
        break;
    default:
        break;
    }

    DetectContact();
    ReportedState = reaction.Redirected ? entryState : State;
}

ContactState TPeg::DetectContact()
{
    const double r = ContactRadius;
    const TPoint ll = LowerLeft();
    const TPoint lr = LowerRight();
    const TPoint surfaceLeft = HolePart.SurfaceLeftEnd();
    const TPoint surfaceRight = HolePart.SurfaceRightEnd();
    const TPoint mouthLeft = HolePart.MouthLeft();
    const TPoint mouthRight = HolePart.MouthRight();
    const TPoint edgeLeft = HolePart.EdgeLeft();
    const TPoint edgeRight = HolePart.EdgeRight();
    const double t = std::tan(HolePart.GetChamferAngle() / 2);

    State = [&] {
        // A lower corner over the flat surface and within r of it, or below it.
        if (ll.X < mouthLeft.X && ll.Y + r >= surfaceLeft.Y)
            return ContactState::LeftSurface;
        if (lr.X > mouthRight.X && lr.Y + r >= surfaceRight.Y)
            return ContactState::RightSurface;
        // A lower corner within the chamfer's span and within r of its face, measured horizontally at
        // the corner's height and vertically at the corner's x, or inside the material.
        if (mouthLeft.X <= ll.X && ll.X < edgeLeft.X && ll.X - r <= edgeLeft.X - t * (edgeLeft.Y - ll.Y) &&
            ll.Y + r >= edgeLeft.Y - (edgeLeft.X - ll.X) / t)
            return ContactState::LeftChamfer;
        if (edgeRight.X < lr.X && lr.X <= mouthRight.X &&
            lr.X + r >= edgeRight.X + t * (edgeRight.Y - lr.Y) &&
            lr.Y + r >= edgeRight.Y - (lr.X - edgeRight.X) / t)
            return ContactState::RightChamfer;
        if (ll.Y > HolePart.WallLeftBottom().Y)
            return ContactState::LeftCompleted;
        if (lr.Y > HolePart.WallRightBottom().Y)
            return ContactState::RightCompleted;

        // An upright peg's sides run parallel to the walls and touch no edge. The tests below would
        // divide by T = 0 there and, through the sign of the infinity, let the right test hold while
        // the left one fails; upright counts as no edge contact on either side.
        if (Angle == 0.0)
            return ContactState::NoContact;

        // A lower corner inside the hole below an edge, with the peg's side through that corner passing
        // within r of the edge or beyond it.
        const double T = std::tan(Angle);
        if (ll.X > edgeLeft.X && ll.Y >= edgeLeft.Y && edgeLeft.X + r >= ll.X - T * (ll.Y - edgeLeft.Y) &&
            edgeLeft.Y - r <= ll.Y - (ll.X - edgeLeft.X) / T)
        {
            if (lr.X + r < edgeRight.X)
                return ContactState::LeftOnePoint;
            return Angle > JammingAngle ? ContactState::LeftJamming : ContactState::LeftTwoPoint;
        }
        if (lr.X < edgeRight.X && lr.Y >= edgeRight.Y && edgeRight.X - r <= lr.X - T * (lr.Y - edgeRight.Y) &&
            edgeRight.Y - r <= lr.Y + (edgeRight.X - lr.X) / T)
        {
            if (ll.X - r > edgeLeft.X)
                return ContactState::RightOnePoint;
            return -Angle > JammingAngle ? ContactState::RightJamming : ContactState::RightTwoPoint;
        }
        return ContactState::NoContact;
    }();
    return State;
}
