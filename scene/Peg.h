#pragma once
#include "common/Types.h"
#include "scene/Point.h"

class TDrawSurface;

// The rectangular peg held by the gripper. (X, Y) is the midpoint of its lower edge; a positive Angle
// tilts its top to the left.
class TPeg
{
  public:
    // One jog step: the reaction of the state at entry, the move, contact detection, ReportedState.
    void Step(ControlMode mode, MotionCommand command);
    // Classifies the pose against HolePart, stores the result in State and returns it.
    ContactState DetectContact();
    ContactState GetReportedState() const;

    TPoint LowerLeft() const;
    TPoint LowerRight() const;
    TPoint UpperLeft() const;
    TPoint UpperRight() const;

    // Draws the peg in the colours of State; with visible clear, erases it by drawing the same
    // figures in the surface's background colour.
    void Draw(TDrawSurface& canvas, bool visible) const;

    double Width = 55.0;        // full width of the peg, in pixels
    double X = 100.0;           // x of the midpoint of the lower (insertion) end, in pixels
    double Y = 80.0;            // y of the same point, in pixels, downward
    double Angle = 0.1;         // tilt in radians; positive raises the lower-right corner
    double Length = 130.0;      // from the lower end to the upper end, in pixels
    double StepLength = 0.75;   // translation per step, in pixels
    double AngleStep = 0.003;   // rotation per step, in radians
    double ContactRadius = 2.0; // contact tolerance, and radius of the corner circles, in pixels
    ContactState State = ContactState::NoContact;         // found by the latest DetectContact
    ContactState ReportedState = ContactState::NoContact; // handed to the sensor and the labelling dialog
};

// 25 degrees with pi taken as 3.1415: a two-point contact tilted beyond this jams.
constexpr double JammingAngle = 0.4363194444444445;

// The peg of the scene.
extern TPeg Peg;
