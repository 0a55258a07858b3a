#include "SceneFixture.h"

#include "scene/DrawSurface.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using enum ContactState;

namespace
{
constexpr TColor Face = 0xF0F0F0; // the background of the recording surface

std::string Hex(TColor color)
{
    char text[8];
    std::snprintf(text, sizeof text, "%06X", color);
    return text;
}

// Records every drawing call as a line of text, so a mismatch prints the whole drawing.
class TRecordingSurface : public TDrawSurface
{
  public:
    TColor BackgroundColor() const override
    {
        return Face;
    }
    void SetPenColor(TColor color) override
    {
        Calls.push_back("pen " + Hex(color));
    }
    void SetFillColor(TColor color) override
    {
        Calls.push_back("fill " + Hex(color));
    }
    void MoveTo(int x, int y) override
    {
        Calls.push_back("move " + std::to_string(x) + " " + std::to_string(y));
    }
    void LineTo(int x, int y) override
    {
        Calls.push_back("line " + std::to_string(x) + " " + std::to_string(y));
    }
    void Ellipse(int x1, int y1, int x2, int y2) override
    {
        Calls.push_back("ellipse " + std::to_string(x1) + " " + std::to_string(y1) + " " +
                        std::to_string(x2) + " " + std::to_string(y2));
    }

    std::vector<std::string> Calls;
};

// The pen colours of one peg drawing in order: left circle, right circle, lower-left half edge,
// left side, upper edge, right side, lower-right half edge.
std::vector<TColor> PenColors(const std::vector<std::string>& calls)
{
    std::vector<TColor> colors;
    for (const auto& call : calls)
        if (call.rfind("pen ", 0) == 0)
            colors.push_back(static_cast<TColor>(std::stoul(call.substr(4), nullptr, 16)));
    return colors;
}
} // namespace

class PegDrawTest : public SceneTest
{
  protected:
    TRecordingSurface Surface;
};

TEST_F(PegDrawTest, DefaultPose)
{
    Peg.Draw(Surface, true);
    const std::vector<std::string> expected = {
        "pen 008000",  "fill F0F0F0",  "ellipse 70 80 74 84",   // left corner circle
        "pen 008000",  "fill F0F0F0",  "ellipse 125 75 129 79", // right corner circle
        "move 100 80",                                          // midpoint of the lower edge
        "pen FFFFFF",  "line 72 82",                            // to the lower-left corner
        "pen FFFFFF",  "line 59 -46",                           // left side, truncated toward zero
        "pen FFFFFF",  "line 114 -52",                          // upper edge
        "pen FFFFFF",  "line 127 77",                           // right side
        "pen FFFFFF",  "line 100 80",                           // back to the midpoint
    };
    EXPECT_EQ(Surface.Calls, expected);
}

TEST_F(PegDrawTest, PartOutline)
{
    HolePart.Draw(Surface, White);
    const std::vector<std::string> expected = {
        "pen FFFFFF",   "fill FFFFFF",  "move 10 128",  "line 97 128",  "line 124 155",
        "line 124 247", "move 315 128", "line 227 128", "line 200 155", "line 200 247",
    };
    EXPECT_EQ(Surface.Calls, expected);
}

TEST_F(PegDrawTest, ColoursFollowTheState)
{
    constexpr TColor R = Red, G = Green, W = White;
    const struct
    {
        ContactState State;
        std::vector<TColor> Pens; // left circle, right circle, edge, left side, edge, right side, edge
    } cases[] = {
        {NoContact, {G, G, W, W, W, W, W}},      {LeftSurface, {R, G, W, W, W, W, W}},
        {RightSurface, {G, R, W, W, W, W, W}},   {LeftChamfer, {R, G, W, W, W, W, W}},
        {RightChamfer, {G, R, W, W, W, W, W}},   {LeftOnePoint, {G, G, W, R, W, W, W}},
        {RightOnePoint, {G, G, W, W, W, R, W}},  {LeftTwoPoint, {G, R, W, R, W, W, W}},
        {RightTwoPoint, {R, G, W, W, W, R, W}},  {LeftJamming, {G, R, R, R, R, R, R}},
        {RightJamming, {R, G, R, R, R, R, R}},   {LeftCompleted, {G, G, G, G, G, G, G}},
        {RightCompleted, {G, G, G, G, G, G, G}},
    };
    for (const auto& c : cases)
    {
        Surface.Calls.clear();
        Peg.State = c.State;
        Peg.ReportedState = NoContact; // the drawing follows State alone
        Peg.Draw(Surface, true);
        EXPECT_EQ(PenColors(Surface.Calls), c.Pens) << c.State;
    }
}

TEST_F(PegDrawTest, ErasingDrawsTheSameFiguresInTheBackground)
{
    for (ContactState state : {NoContact, LeftTwoPoint, RightJamming, LeftCompleted})
    {
        Peg.State = state;
        TRecordingSurface erased, drawn;
        Peg.Draw(erased, false);
        Peg.Draw(drawn, true);
        ASSERT_EQ(erased.Calls.size(), drawn.Calls.size());
        for (std::size_t i = 0; i < drawn.Calls.size(); ++i)
        {
            // Every figure of the drawing is overdrawn at the same pixels, so drawing after erasing
            // at an unchanged pose restores exactly the drawing.
            const bool pen = drawn.Calls[i].rfind("pen ", 0) == 0;
            EXPECT_EQ(erased.Calls[i], pen ? "pen " + Hex(Face) : drawn.Calls[i]) << state << ", call " << i;
        }
    }
}

TEST_F(PegDrawTest, FarAwayPegConvertsSafely)
{
    const struct
    {
        double X, Y;
        const char* Move; // the move to the midpoint of the lower edge
    } poses[] = {
        {1e300, 80, "move 1000000 80"},           {-1e300, 80, "move -1000000 80"},
        {100, 1e12, "move 100 1000000"},          {-3e9, -3e9, "move -1000000 -1000000"},
        {1e308, -1e308, "move 1000000 -1000000"}, {-999999.9, 999999.9, "move -999999 999999"},
        {std::nan(""), 80, "move 0 80"},
    };
    for (const auto& pose : poses)
    {
        Surface.Calls.clear();
        Peg.X = pose.X;
        Peg.Y = pose.Y;
        Peg.Draw(Surface, true);
        ASSERT_EQ(Surface.Calls.size(), 17u);
        EXPECT_EQ(Surface.Calls[6], pose.Move) << pose.X << ", " << pose.Y;
    }
}
