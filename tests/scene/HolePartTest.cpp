/*
 * Checks that the points of the hole part's outline follow from the area size and the two half
 * widths. One test reads the shared HolePart as the fixture sized it, the other sizes a local part
 * through its setters.
 */
#include "SceneFixture.h"

#include <cmath>

class HolePartTest : public SceneTest
{
};

TEST_F(HolePartTest, OutlinePointsOfTheDefaultArea)
{
    // The chamfer is 65 - 38 = 27 wide on each side; dividing by the tangent of half its angle
    // gives its depth below the surface at 128.5.
    const double edgeY = 128.5 + 27.0 / std::tan(1.57075 / 2);
    const struct
    {
        const char* Name;
        TPoint Actual;
        double X, Y;
    } points[] = {
        {"SurfaceLeftEnd", HolePart.SurfaceLeftEnd(), 10, 128.5},
        {"SurfaceRightEnd", HolePart.SurfaceRightEnd(), 315, 128.5},
        {"MouthLeft", HolePart.MouthLeft(), 97.5, 128.5},
        {"MouthRight", HolePart.MouthRight(), 227.5, 128.5},
        {"EdgeLeft", HolePart.EdgeLeft(), 124.5, edgeY},
        {"EdgeRight", HolePart.EdgeRight(), 200.5, edgeY},
        {"WallLeftBottom", HolePart.WallLeftBottom(), 124.5, 247},
        {"WallRightBottom", HolePart.WallRightBottom(), 200.5, 247},
    };
    for (const auto& p : points)
    {
        EXPECT_EQ(p.Actual.X, p.X) << p.Name;
        EXPECT_EQ(p.Actual.Y, p.Y) << p.Name;
    }
    // The chamfer angle is a right angle with pi taken as 3.1415, so the edge lies a little below 155.5.
    EXPECT_NEAR(edgeY, 155.50125, 1e-5);
    EXPECT_GT(edgeY, 155.5);
}

TEST_F(HolePartTest, AreaSettersAndFieldDefaults)
{
    THolePart part;
    EXPECT_EQ(part.AreaWidth, 0.0);
    EXPECT_EQ(part.AreaHeight, 0.0);
    EXPECT_EQ(part.HoleHalfWidth, 38.0);
    EXPECT_EQ(part.MouthHalfWidth, 65.0);
    EXPECT_EQ(part.GetChamferAngle(), 1.57075);
    part.SetAreaWidth(400.0);
    part.SetAreaHeight(300.0);
    EXPECT_EQ(part.AreaWidth, 400.0);
    EXPECT_EQ(part.AreaHeight, 300.0);
    // 135 is 400 / 2 - 65; the surface and the wall stop 10 short of the area.
    EXPECT_EQ(part.MouthLeft().X, 135.0);
    EXPECT_EQ(part.SurfaceRightEnd().X, 390.0);
    EXPECT_EQ(part.WallRightBottom().Y, 290.0);
}
