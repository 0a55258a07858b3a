#include "SceneFixture.h"

#include <cmath>
#include <map>
#include <random>

using enum ContactState;

class ContactDetectionTest : public SceneTest
{
  protected:
    // A pose whose left side passes exactly through the left edge, with the lower-left corner a
    // distance `down` below it along the peg's axis.
    static void LeanOnLeftEdge(double angle, double down)
    {
        const TPoint edge = HolePart.EdgeLeft();
        const double ca = std::cos(angle), sa = std::sin(angle), h = Peg.Width / 2;
        const double llx = edge.X + down * sa, lly = edge.Y + down * ca;
        Peg.X = llx + h * ca;
        Peg.Y = lly - h * sa;
        Peg.Angle = angle;
    }

    // Leaning on the left edge, pushed down until the lower-right corner lies 1 short of the right wall.
    static void LeanOnBothWalls(double angle)
    {
        const double reach =
            HolePart.EdgeRight().X - 1.0 - HolePart.EdgeLeft().X - Peg.Width * std::cos(angle);
        LeanOnLeftEdge(angle, reach / std::sin(angle));
    }

    static void Mirror()
    {
        Peg.X = HolePart.AreaWidth - Peg.X;
        Peg.Angle = -Peg.Angle;
    }
};

namespace
{
ContactState Mirrored(ContactState state)
{
    const int s = static_cast<int>(state);
    if (s == 0)
        return state;
    return static_cast<ContactState>(s % 2 == 1 ? s + 1 : s - 1);
}
} // namespace

TEST_F(ContactDetectionTest, DetectionStoresAndReturnsTheStateOnly)
{
    Peg.ReportedState = LeftJamming;
    Peg.Y = 124.25;
    EXPECT_EQ(Peg.DetectContact(), LeftSurface);
    EXPECT_EQ(Peg.State, LeftSurface);
    EXPECT_EQ(Peg.GetReportedState(), LeftJamming);
}

TEST_F(ContactDetectionTest, SurfaceContact)
{
    const struct
    {
        double X, Y, Angle;
        ContactState Expected;
    } cases[] = {
        {100, 80, 0.1, NoContact},
        {100, 124.25, 0.1, LeftSurface},
        {100, 123.5, 0.1, NoContact},
        // The lower-left corner exactly r above the surface already touches it.
        {100, 126.5, 0.0, LeftSurface},
        {100, 126.4999, 0.0, NoContact},
        {100, 200, 0.1, LeftSurface}, // below the surface counts as on it
        // Mirror images on the right side.
        {225, 124.25, -0.1, RightSurface},
        {225, 123.5, -0.1, NoContact},
        {225, 126.5, 0.0, RightSurface},
        // Over the mouth the surface test does not apply; the chamfer test does.
        {127.5, 126.5, 0.0, NoContact},
        {127.5, 129.5, 0.0, LeftChamfer},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DetectAt(c.X, c.Y, c.Angle), c.Expected)
            << "at (" << c.X << ", " << c.Y << ", " << c.Angle << ")";
}

TEST_F(ContactDetectionTest, ChamferContact)
{
    const double h = 27.5;
    const struct
    {
        double CornerX, CornerY; // the lower-left corner, upright peg
        ContactState Expected;
    } cases[] = {
        {110.0, 140.0, LeftChamfer}, // on the face: 140 lies on the face at x 110 + 1.5 or so
        {110.0, 136.0, NoContact},   // over the face, more than r above it
        {110.0, 170.0, LeftChamfer}, // pushed sideways through the wall below the chamfer
        {97.5, 126.5, LeftChamfer},  // at the mouth, r above the surface
        {124.5, 150.0, NoContact},   // at the edge's x the chamfer test no longer applies
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(DetectAt(c.CornerX + h, c.CornerY, 0.0), c.Expected)
            << "corner (" << c.CornerX << ", " << c.CornerY << ")";
        // The mirror image: the lower-right corner on the right chamfer.
        EXPECT_EQ(DetectAt(HolePart.AreaWidth - c.CornerX - h, c.CornerY, 0.0), Mirrored(c.Expected))
            << "mirrored corner (" << c.CornerX << ", " << c.CornerY << ")";
    }
}

TEST_F(ContactDetectionTest, CompletedWhenACornerPassesTheWallEnd)
{
    EXPECT_EQ(DetectAt(155.0, 248.0, 0.1), LeftCompleted);
    EXPECT_EQ(DetectAt(170.0, 248.0, -0.1), RightCompleted);
    // Both corners below the wall ends: the left test comes first.
    EXPECT_EQ(DetectAt(162.5, 250.0, 0.0), LeftCompleted);
    EXPECT_EQ(DetectAt(162.5, 250.0, 0.01), LeftCompleted);
    EXPECT_EQ(DetectAt(162.5, 250.0, -0.01), LeftCompleted);
    // Exactly at the wall's end is not yet below it.
    EXPECT_EQ(DetectAt(162.5, 247.0, 0.0), NoContact);
}

TEST_F(ContactDetectionTest, EdgeContactKinds)
{
    // One point: leaning on the left edge, the lower-right corner far from the right wall.
    LeanOnLeftEdge(0.1, 10.0);
    EXPECT_EQ(Peg.DetectContact(), LeftOnePoint);
    Mirror();
    EXPECT_EQ(Peg.DetectContact(), RightOnePoint);

    // Two points: far enough down that the lower-right corner reaches the right wall.
    LeanOnBothWalls(0.3);
    EXPECT_EQ(Peg.DetectContact(), LeftTwoPoint);
    Mirror();
    EXPECT_EQ(Peg.DetectContact(), RightTwoPoint);

    // Jamming: the same at a steeper tilt; the right side is judged by -Angle.
    LeanOnBothWalls(0.55);
    EXPECT_EQ(Peg.DetectContact(), LeftJamming);
    Mirror();
    EXPECT_EQ(Peg.Angle, -0.55);
    EXPECT_EQ(Peg.DetectContact(), RightJamming);
}

TEST_F(ContactDetectionTest, JammingStartsBeyondTheJammingAngle)
{
    LeanOnBothWalls(JammingAngle);
    EXPECT_EQ(Peg.DetectContact(), LeftTwoPoint);
    Mirror();
    EXPECT_EQ(Peg.DetectContact(), RightTwoPoint);

    LeanOnBothWalls(std::nextafter(JammingAngle, 1.0));
    EXPECT_EQ(Peg.DetectContact(), LeftJamming);
    Mirror();
    EXPECT_EQ(Peg.DetectContact(), RightJamming);
}

TEST_F(ContactDetectionTest, EdgeToleranceIsTheContactRadius)
{
    // The left side must pass within r of the edge both horizontally at the edge's height and
    // vertically at the edge's x; at a tilt of 0.1 the vertical distance is ten times the horizontal.
    LeanOnLeftEdge(0.1, 30.0);
    const double x = Peg.X, step = 2.0 * std::tan(0.1);
    Peg.X = x + 0.95 * step;
    EXPECT_EQ(Peg.DetectContact(), LeftOnePoint);
    Peg.X = x + 1.05 * step;
    EXPECT_EQ(Peg.DetectContact(), NoContact);
    // Beyond the edge, into the material, it is still a contact.
    Peg.X = x - 1.0;
    EXPECT_EQ(Peg.DetectContact(), LeftOnePoint);
}

// An upright peg's sides are parallel to the walls: neither edge test holds, on either side.
TEST_F(ContactDetectionTest, UprightPegHasNoEdgeContact)
{
    for (double offset : {0.0, 0.5, 1.0, 1.9})
    {
        // The lower-left corner just right of the left wall, the lower-right just left of the right wall.
        EXPECT_EQ(DetectAt(124.5 + offset + 27.5, 200.0, 0.0), NoContact) << offset;
        EXPECT_EQ(DetectAt(200.5 - offset - 27.5, 200.0, 0.0), NoContact) << offset;
        EXPECT_EQ(DetectAt(200.5 - offset - 27.5, 200.0, -0.0), NoContact) << offset;
    }
}

// Mirroring a pose about the hole's axis gives the mirrored state wherever the fixed order of the
// tests does not decide between a left and a right result. Such ties need both lower corners below
// the wall ends, or both sides on the edges at once, which a peg 55 wide in a hole 76 wide reaches
// only beyond a tilt of about 0.7; the poses here avoid both.
TEST_F(ContactDetectionTest, MirroredPoseGivesMirroredState)
{
    std::mt19937_64 generator(20240601);
    std::uniform_real_distribution<double> xs(60.0, 265.0), ys(110.0, 260.0), angles(-0.65, 0.65);
    std::uniform_real_distribution<double> nudge(-3.0, 3.0), tilts(0.05, 0.65);
    std::map<ContactState, int> seen;
    int checked = 0;
    while (checked < 5000)
    {
        // Every other pose is a peg leaning into the hole near both walls, on either side, where the
        // thin one-point, two-point and jamming regions lie.
        if (checked % 2 == 0)
        {
            Peg.X = xs(generator);
            Peg.Y = ys(generator);
            Peg.Angle = angles(generator);
        }
        else
        {
            LeanOnBothWalls(tilts(generator));
            Peg.X += nudge(generator);
            Peg.Y += nudge(generator);
            if (generator() % 2 == 0)
                Mirror();
        }
        const TPeg pose = Peg;
        const double wallEnd = HolePart.WallLeftBottom().Y;
        if (Peg.LowerLeft().Y > wallEnd && Peg.LowerRight().Y > wallEnd)
            continue;
        const ContactState state = Peg.DetectContact();
        Mirror();
        const ContactState mirrored = Peg.DetectContact();
        ASSERT_EQ(mirrored, Mirrored(state))
            << "pose (" << pose.X << ", " << pose.Y << ", " << pose.Angle << ")";
        ++seen[state];
        ++checked;
    }
    // The poses reach every state, so every test has been mirrored.
    for (int s = 0; s < ContactStateCount; ++s)
        EXPECT_GT(seen[static_cast<ContactState>(s)], 0) << static_cast<ContactState>(s);
}
