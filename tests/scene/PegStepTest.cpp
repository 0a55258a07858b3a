/*
 * Drives the shared Peg through Step, one command at a time, and compares its pose, State and
 * reported state with values worked out by hand. Short tests settle the corner geometry and the
 * free moves in both control modes. Long runs hold a command until the peg has slid, caught the
 * edge, jammed or completed the insertion, and a table test sets each contact by hand to check the
 * response to every command. The state left by one step decides how the next command moves, so the
 * order of steps matters within a test.
 */
#include "SceneFixture.h"

#include <cmath>
#include <vector>

using enum ContactState;
using enum MotionCommand;
using ControlMode::GripperMode;
using ControlMode::XYMode;

class PegStepTest : public SceneTest
{
};

TEST_F(PegStepTest, DefaultsOfThePegAndThePart)
{
    // The step counts and coordinates in the tests below are worked out from these defaults, so
    // changing one of them shifts, for example, the step at which the surface is reached.
    EXPECT_EQ(Peg.Width, 55.0);
    EXPECT_EQ(Peg.X, 100.0);
    EXPECT_EQ(Peg.Y, 80.0);
    EXPECT_EQ(Peg.Angle, 0.1);
    EXPECT_EQ(Peg.Length, 130.0);
    EXPECT_EQ(Peg.StepLength, 0.75);
    EXPECT_EQ(Peg.AngleStep, 0.003);
    EXPECT_EQ(Peg.ContactRadius, 2.0);
    EXPECT_EQ(Peg.State, NoContact);
    EXPECT_EQ(Peg.GetReportedState(), NoContact);
    EXPECT_EQ(HolePart.GetChamferAngle(), 1.57075);
    EXPECT_EQ(JammingAngle, 0.4363194444444445);
}

TEST_F(PegStepTest, CornersOfTheDefaultPose)
{
    // X and Y are the midpoint of the lower edge, and y grows downwards. A positive angle lowers
    // the left corner and leans the upper end to the left: the lower-left corner is at about
    // (72.64, 82.75), and going 130 up the axis takes 12.98 off x and 129.35 off y.
    const double h = 27.5, ca = std::cos(0.1), sa = std::sin(0.1);
    const struct
    {
        TPoint Actual;
        double X, Y;
    } corners[] = {
        {Peg.LowerLeft(), 100 - h * ca, 80 + h * sa},
        {Peg.LowerRight(), 100 + h * ca, 80 - h * sa},
        {Peg.UpperLeft(), 100 - h * ca - 130 * sa, 80 + h * sa - 130 * ca},
        {Peg.UpperRight(), 100 + h * ca - 130 * sa, 80 - h * sa - 130 * ca},
    };
    for (const auto& corner : corners)
    {
        EXPECT_DOUBLE_EQ(corner.Actual.X, corner.X);
        EXPECT_DOUBLE_EQ(corner.Actual.Y, corner.Y);
    }
    // The upper end lies above the drawing area.
    EXPECT_NEAR(Peg.UpperLeft().X, 59.66, 0.01);
    EXPECT_NEAR(Peg.UpperLeft().Y, -46.6, 0.01);
}

TEST_F(PegStepTest, FreeMotionInBothModes)
{
    // X-Y mode moves along the screen axes, gripper mode along the peg's own: Down follows (sin,
    // cos) and Right follows the lower edge, (cos, -sin). At 0.1 a gripper Down adds about 0.075
    // to x and 0.746 to y.
    const double ca = std::cos(0.1), sa = std::sin(0.1), l = 0.75;
    const struct
    {
        ControlMode Mode;
        MotionCommand Command;
        double Dx, Dy, DAngle;
    } cases[] = {
        {XYMode, None, 0, 0, 0},
        {XYMode, Up, 0, -l, 0},
        {XYMode, Down, 0, l, 0},
        {XYMode, Right, l, 0, 0},
        {XYMode, Left, -l, 0, 0},
        {XYMode, ClockWise, 0, 0, 0.003},
        {XYMode, AntiClockWise, 0, 0, -0.003},
        {GripperMode, None, 0, 0, 0},
        {GripperMode, Up, -sa * l, -ca * l, 0},
        {GripperMode, Down, sa * l, ca * l, 0},
        {GripperMode, Right, ca * l, -sa * l, 0},
        {GripperMode, Left, -ca * l, sa * l, 0},
        {GripperMode, ClockWise, 0, 0, 0.003},
        {GripperMode, AntiClockWise, 0, 0, -0.003},
    };
    for (const auto& c : cases)
    {
        Peg = TPeg{};
        Peg.Step(c.Mode, c.Command);
        SCOPED_TRACE(testing::Message() << c.Mode << ", " << c.Command);
        EXPECT_DOUBLE_EQ(Peg.X, 100 + c.Dx);
        EXPECT_DOUBLE_EQ(Peg.Y, 80 + c.Dy);
        EXPECT_DOUBLE_EQ(Peg.Angle, 0.1 + c.DAngle);
        EXPECT_EQ(Peg.State, NoContact);
        EXPECT_EQ(Peg.GetReportedState(), NoContact);
    }
}

// Down held in X-Y mode from the defaults: onto the surface, along it and down the chamfer, into a
// one-point contact and on along the peg's axis until the insertion is completed.
TEST_F(PegStepTest, DownInXYModeFromTheDefaults)
{
    // Entry 0 is a filler, so that the index equals the step number.
    std::vector<ContactState> state(1), reported(1);
    std::vector<TPoint> at(1);
    for (int step = 1; step <= 300; ++step)
    {
        Peg.Step(XYMode, Down);
        state.push_back(Peg.State);
        reported.push_back(Peg.GetReportedState());
        at.push_back({Peg.X, Peg.Y});
    }

    for (int step = 1; step <= 58; ++step)
        EXPECT_EQ(state[step], NoContact) << "step " << step;
    EXPECT_EQ(at[58].Y, 123.5);
    // The lower-left corner hangs 2.745 below Y, and contact needs it within 2 of the surface at
    // 128.5. At Y = 123.5 the gap is 2.255; one more step of 0.75 makes it 1.505.
    EXPECT_EQ(state[59], LeftSurface);
    EXPECT_EQ(at[59].Y, 124.25);

    // Sliding right along the surface and then down the chamfer, a step down and a slide in turn.
    for (int step = 60; step <= 93; ++step)
    {
        // A redirected step reports the contact it started from, so the last slide still reports
        // LeftSurface although it carries the corner to about 98.14, past the mouth at 97.5.
        EXPECT_EQ(reported[step], LeftSurface) << "step " << step;
        EXPECT_EQ(at[step].Y, 124.25) << "step " << step;
    }
    for (int step = 94; step <= 165; ++step)
    {
        // Even steps lower the peg into contact. Odd steps start in LeftChamfer, so Down becomes a
        // slide to the right that breaks the contact. Both report LeftChamfer, the first as the
        // new state and the second as the entry state.
        const bool down = step % 2 == 0;
        EXPECT_EQ(state[step], down ? LeftChamfer : NoContact) << "step " << step;
        EXPECT_EQ(reported[step], LeftChamfer) << "step " << step;
    }
    // Past the edge's x the lower-left corner drops freely until the left side meets the edge.
    for (int step = 166; step <= 172; ++step)
        EXPECT_EQ(reported[step], NoContact) << "step " << step;

    EXPECT_EQ(state[173], LeftOnePoint);
    EXPECT_EQ(reported[173], LeftOnePoint);
    // The 36 chamfer pairs add 27 to both coordinates, from (125.5, 124.25) to (152.5, 151.25);
    // eight free steps down then add 6 to Y.
    EXPECT_EQ(at[173].X, 152.5);
    EXPECT_EQ(at[173].Y, 157.25);

    // In the one-point contact Down moves along the peg's axis.
    for (int step = 174; step <= 289; ++step)
    {
        EXPECT_EQ(state[step], LeftOnePoint) << "step " << step;
        EXPECT_NEAR(at[step].X - at[step - 1].X, 0.75 * std::sin(0.1), 1e-12) << "step " << step;
    }
    EXPECT_EQ(state[290], LeftCompleted);
    // Step 290 was redirected out of LeftOnePoint and so reports that state although it ends
    // completed. Step 291 is blocked, not redirected, and reports the new state.
    EXPECT_EQ(reported[290], LeftOnePoint);
    EXPECT_EQ(state[291], LeftCompleted);
    EXPECT_EQ(reported[291], LeftCompleted);
    for (int step = 291; step <= 300; ++step)
    {
        EXPECT_EQ(at[step].X, at[290].X) << "step " << step;
        EXPECT_EQ(at[step].Y, at[290].Y) << "step " << step;
    }
}

TEST_F(PegStepTest, DownInGripperModeFromTheDefaults)
{
    int surfaceStep = 0, completedStep = 0;
    bool chamfer = false, edge = false;
    // The loop ends at the first completed step, so the reported state checked at the end belongs
    // to that very step.
    for (int step = 1; step <= 300 && completedStep == 0; ++step)
    {
        Peg.Step(GripperMode, Down);
        if (Peg.State == LeftSurface && surfaceStep == 0)
            surfaceStep = step;
        chamfer = chamfer || Peg.State == LeftChamfer;
        edge = edge || Peg.State == LeftOnePoint || Peg.State == LeftTwoPoint;
        if (Peg.State == LeftCompleted)
            completedStep = step;
    }
    // Each step lowers the peg by 0.75 * cos(0.1), about 0.746. After 58 steps the corner is still
    // 2.47 above the surface, after 59 it is 1.73.
    EXPECT_EQ(surfaceStep, 59);
    EXPECT_TRUE(chamfer);
    EXPECT_FALSE(edge) << "the peg enters the hole without touching the left edge";
    EXPECT_EQ(completedStep, 281);
    // Unlike in the X-Y run, the completing step was not redirected from a one-point contact, so
    // it reports the new state at once.
    EXPECT_EQ(Peg.GetReportedState(), LeftCompleted);
}

// Tilted well to the left, the peg slides down the chamfer, catches the edge, then reaches the right
// wall; every further Down straightens it by one angle step and lowers it by one step length.
TEST_F(PegStepTest, TiltedPegStraightensInTwoPointContact)
{
    // The angle goes from 0.1 to 0.4, below JammingAngle. With X at 145 the lower-left corner is
    // at about 119.7, over the left chamfer between 97.5 and 124.5, so the peg misses the surface.
    Hold(ClockWise, 100);
    Hold(Right, 60);
    EXPECT_NEAR(Peg.Angle, 0.4, 1e-12);
    EXPECT_EQ(Peg.X, 145.0);

    std::vector<ContactState> order;
    int twoPointSteps = 0;
    for (int step = 0; step < 400 && Peg.State != LeftCompleted; ++step)
    {
        const double angle = Peg.Angle, y = Peg.Y, x = Peg.X;
        const ContactState entry = Peg.State;
        Peg.Step(XYMode, Down);
        if (order.empty() || order.back() != Peg.State)
            order.push_back(Peg.State);
        // The state before the step picks the reaction, so the checks depend on entry and not on
        // the state afterwards. The turn pivots on the midpoint of the lower edge, which leaves X
        // alone.
        if (entry == LeftTwoPoint)
        {
            ++twoPointSteps;
            EXPECT_DOUBLE_EQ(Peg.Angle, angle - 0.003);
            EXPECT_EQ(Peg.Y, y + 0.75);
            EXPECT_EQ(Peg.X, x);
            EXPECT_EQ(Peg.GetReportedState(), LeftTwoPoint);
        }
    }
    EXPECT_EQ(Peg.State, LeftCompleted);
    // 0.4 - 55 * 0.003 = 0.235.
    EXPECT_NEAR(Peg.Angle, 0.235, 1e-9);
    EXPECT_EQ(twoPointSteps, 55);
    // Apart from the free steps between chamfer touches, the states come in this order.
    std::vector<ContactState> firsts;
    // Dropping NoContact leaves LeftChamfer several times in a row; comparing with the last entry
    // merges those into one.
    for (ContactState s : order)
        if (s != NoContact && (firsts.empty() || firsts.back() != s))
            firsts.push_back(s);
    EXPECT_EQ(firsts, (std::vector<ContactState>{LeftChamfer, LeftOnePoint, LeftTwoPoint, LeftCompleted}));
}

TEST_F(PegStepTest, SteepPegJams)
{
    // 0.1 + 150 * 0.003 = 0.55 lies above JammingAngle, about 0.436, which the 0.4 of the previous
    // test does not reach.
    Hold(ClockWise, 150);
    Hold(Right, 60);
    EXPECT_NEAR(Peg.Angle, 0.55, 1e-12);
    for (int step = 0; step < 400 && Peg.State != LeftJamming; ++step)
        Peg.Step(XYMode, Down);
    ASSERT_EQ(Peg.State, LeftJamming);

    const TPeg jammed = Peg;
    Hold(Down, 10);
    EXPECT_EQ(Peg.X, jammed.X);
    EXPECT_EQ(Peg.Y, jammed.Y);
    EXPECT_EQ(Peg.Angle, jammed.Angle);
    EXPECT_EQ(Peg.State, LeftJamming);
    EXPECT_EQ(Peg.GetReportedState(), LeftJamming);
}

namespace
{
// How the state at the start of a step treats a jog command; commands not listed move as selected.
enum class Modes
{
    XY,
    Gripper,
    Both
};
// MovesAs and Move name the free move that stands in for the command: the first row below says
// that Down in LeftSurface moves the peg 0.75 to the right in either mode.
struct TReactionRow
{
    ContactState State;
    Modes In;
    MotionCommand Command;
    ControlMode MovesAs; // ignored when blocked
    MotionCommand Move;  // None: blocked
    // The step reports its entry state instead of the state found after the move.
    bool Redirected;
    // The peg turns by one AngleStep before the move.
    bool Nested;
};
constexpr ControlMode XY = XYMode;
constexpr ControlMode G = GripperMode;
// Left and right rows mirror each other. A row for a single mode means that the other mode's own
// move already fits: gripper Left in LeftSurface would also push the tilted peg down, so it
// becomes a level move, while X-Y Left is level anyway. Up and None have no rows and stay free in
// every state.
const TReactionRow ReactionTable[] = {
    {LeftSurface, Modes::Both, Down, XY, Right, true, false},
    {LeftSurface, Modes::Gripper, Left, XY, Left, true, false},
    {LeftSurface, Modes::Both, ClockWise, XY, None, false, false},
    {RightSurface, Modes::Both, Down, XY, Left, true, false},
    {RightSurface, Modes::Gripper, Right, XY, Right, true, false},
    {RightSurface, Modes::Both, AntiClockWise, XY, None, false, false},
    {LeftChamfer, Modes::Both, Down, XY, Right, true, false},
    {LeftChamfer, Modes::Both, Left, G, Up, true, false},
    {RightChamfer, Modes::Both, Down, XY, Left, true, false},
    {RightChamfer, Modes::Both, Right, G, Up, true, false},
    {LeftOnePoint, Modes::XY, Down, G, Down, true, false},
    {LeftOnePoint, Modes::Both, Left, G, Up, true, false},
    {LeftOnePoint, Modes::Both, ClockWise, XY, None, false, false},
    {RightOnePoint, Modes::XY, Down, G, Down, true, false},
    {RightOnePoint, Modes::Both, Right, G, Up, true, false},
    {RightOnePoint, Modes::Both, AntiClockWise, XY, None, false, false},
    {LeftTwoPoint, Modes::Both, Down, XY, Down, true, true},
    {LeftTwoPoint, Modes::XY, Left, XY, Up, true, false},
    {LeftTwoPoint, Modes::Gripper, Left, G, Up, true, false},
    {LeftTwoPoint, Modes::Both, Right, XY, None, false, false},
    {LeftTwoPoint, Modes::Both, ClockWise, XY, None, false, false},
    {RightTwoPoint, Modes::Both, Down, XY, Down, true, true},
    {RightTwoPoint, Modes::XY, Right, XY, Up, true, false},
    {RightTwoPoint, Modes::Gripper, Right, G, Up, true, false},
    {RightTwoPoint, Modes::Both, Left, XY, None, false, false},
    {RightTwoPoint, Modes::Both, AntiClockWise, XY, None, false, false},
    {LeftJamming, Modes::Both, Down, XY, None, false, false},
    {LeftJamming, Modes::Both, Right, XY, None, false, false},
    {LeftJamming, Modes::Both, Left, XY, None, false, false},
    {LeftJamming, Modes::Both, ClockWise, XY, None, false, false},
    {RightJamming, Modes::Both, Down, XY, None, false, false},
    {RightJamming, Modes::Both, Right, XY, None, false, false},
    {RightJamming, Modes::Both, Left, XY, None, false, false},
    {RightJamming, Modes::Both, AntiClockWise, XY, None, false, false},
    {LeftCompleted, Modes::Both, Down, XY, None, false, false},
    {LeftCompleted, Modes::Both, Right, XY, None, false, false},
    {LeftCompleted, Modes::Both, Left, XY, None, false, false},
    {LeftCompleted, Modes::Both, ClockWise, XY, None, false, false},
    {LeftCompleted, Modes::Both, AntiClockWise, XY, None, false, false},
    {RightCompleted, Modes::Both, Down, XY, None, false, false},
    {RightCompleted, Modes::Both, Right, XY, None, false, false},
    {RightCompleted, Modes::Both, Left, XY, None, false, false},
    {RightCompleted, Modes::Both, ClockWise, XY, None, false, false},
    {RightCompleted, Modes::Both, AntiClockWise, XY, None, false, false},
};

// Returns null when the command moves as selected. A blocked command is not null but a row whose
// Move is None. At most one row fits a given state, mode and command, so the row order does not
// matter.
const TReactionRow* FindReaction(ContactState state, ControlMode mode, MotionCommand command)
{
    const Modes in = mode == XYMode ? Modes::XY : Modes::Gripper;
    for (const auto& row : ReactionTable)
        if (row.State == state && row.Command == command && (row.In == Modes::Both || row.In == in))
            return &row;
    return nullptr;
}

// The pose after one free move from the defaults.
TPeg MovedFromDefaults(ControlMode mode, MotionCommand command)
{
    // The expected pose comes from Step itself, so it can be compared for exact equality;
    // FreeMotionInBothModes checks these free moves against formulas.
    TPeg peg;
    peg.Step(mode, command);
    return peg;
}
} // namespace

// The reaction of every state to every command in both modes. The peg starts at its default pose, far
// from the part, with the entry state set by hand, so the move shows the reaction alone and the new
// state is always NoContact.
TEST_F(PegStepTest, ContactReactionTable)
{
    // The casts assume that the enumerators count up from 0 without gaps. A further command would
    // need the bound of 6 raised, while the states follow ContactStateCount.
    for (int s = 0; s < ContactStateCount; ++s)
        for (ControlMode mode : {XYMode, GripperMode})
            for (int c = 0; c <= 6; ++c)
            {
                const auto state = static_cast<ContactState>(s);
                const auto command = static_cast<MotionCommand>(c);
                SCOPED_TRACE(testing::Message() << state << ", " << mode << ", " << command);
                const TReactionRow* row = FindReaction(state, mode, command);
                TPeg expected =
                    row ? MovedFromDefaults(row->MovesAs, row->Move) : MovedFromDefaults(mode, command);
                if (row && row->Nested)
                {
                    // The straightening step turns the peg toward upright before it moves down.
                    TPeg turned;
                    // The state alone sets the direction: from 0.1, LeftTwoPoint gives 0.097 and
                    // RightTwoPoint 0.103. Only the angle has to be replaced, as a turn leaves X
                    // and Y unchanged.
                    turned.Step(XYMode, state == LeftTwoPoint ? AntiClockWise : ClockWise);
                    expected.Angle = turned.Angle;
                }

                Peg = TPeg{};
                // Set after the reset and before Step, which picks the reaction from it and then
                // overwrites it with the state of the new pose.
                Peg.State = state;
                Peg.Step(mode, command);
                EXPECT_EQ(Peg.X, expected.X);
                EXPECT_EQ(Peg.Y, expected.Y);
                EXPECT_EQ(Peg.Angle, expected.Angle);
                EXPECT_EQ(Peg.State, NoContact);
                EXPECT_EQ(Peg.GetReportedState(), row && row->Redirected ? state : NoContact);
            }
}

TEST_F(PegStepTest, CommandNoneStillRefreshesTheState)
{
    Peg.Y = 124.25; // the lower-left corner within r of the surface
    Peg.State = LeftJamming;
    // Both fields start with a stale state, so neither check below can pass on a leftover value.
    Peg.ReportedState = LeftJamming;
    Peg.Step(XYMode, None);
    EXPECT_EQ(Peg.Y, 124.25);
    EXPECT_EQ(Peg.State, LeftSurface);
    EXPECT_EQ(Peg.GetReportedState(), LeftSurface);
}

TEST_F(PegStepTest, RotationStopsShortOfHalfTheChamferAngle)
{
    const double limit = 1.57075 / 2;
    // 228 turns give 0.784; the next would give 0.787, past the limit of 0.785375, and is refused.
    // Holding on to 400 shows that the angle then stays put.
    Hold(ClockWise, 400);
    EXPECT_LT(Peg.Angle, limit);
    EXPECT_GE(Peg.Angle + Peg.AngleStep, limit);
    EXPECT_NEAR(Peg.Angle, 0.784, 1e-9);

    Peg = TPeg{};
    // Going down from 0.1, 295 turns give -0.785, and the next would give -0.788.
    Hold(AntiClockWise, 400, GripperMode);
    EXPECT_GT(Peg.Angle, -limit);
    EXPECT_LE(Peg.Angle - Peg.AngleStep, -limit);
    EXPECT_NEAR(Peg.Angle, -0.785, 1e-9);
}

TEST_F(PegStepTest, AngleFromTheDefaultsNeverBecomesZero)
{
    for (int step = 1; step <= 300; ++step)
    {
        Peg.Step(XYMode, AntiClockWise);
        // The turns step across zero: 0.001 after 33 of them, -0.002 after 34.
        ASSERT_NE(Peg.Angle, 0.0) << "step " << step;
        ASSERT_NEAR(Peg.Angle, 0.1 - step * 0.003, 1e-9) << "step " << step;
        // Further turns would be refused, and the angle would no longer follow the formula above.
        if (Peg.Angle - Peg.AngleStep <= -1.57075 / 2)
            break;
    }
}

TEST_F(PegStepTest, PegCanLeaveTheDrawingArea)
{
    // Multiples of 0.75 are exact in binary, so the sums can be compared with EXPECT_EQ. X goes
    // from 100 to -200 and then to 1300, and Y ends at -220, with no clamping to the area.
    Hold(Left, 400);
    EXPECT_EQ(Peg.X, 100.0 - 400 * 0.75);
    Hold(Up, 400);
    EXPECT_EQ(Peg.Y, 80.0 - 400 * 0.75);
    Hold(Right, 2000);
    EXPECT_EQ(Peg.X, 100.0 - 400 * 0.75 + 2000 * 0.75);
    EXPECT_EQ(Peg.State, NoContact);
}
