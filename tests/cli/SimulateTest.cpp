#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/cli/CliRunner.h"

namespace
{
// One output line of simulate.
struct TStepLine
{
    unsigned Step = 0;
    double X = 0, Y = 0, Angle = 0;
    unsigned State = 0, Reported = 0;
};

std::vector<TStepLine> ParseSteps(const std::string& out)
{
    std::vector<TStepLine> steps;
    for (const std::string& line : SplitLines(out))
    {
        TStepLine step;
        int used = 0;
        const int read = std::sscanf(line.c_str(), "%u %lf %lf %lf %u %u%n", &step.Step, &step.X, &step.Y,
                                     &step.Angle, &step.State, &step.Reported, &used);
        EXPECT_EQ(read, 6) << line;
        EXPECT_EQ(static_cast<std::size_t>(used), line.size()) << "trailing text in: " << line;
        steps.push_back(step);
    }
    return steps;
}

// The first step whose State (or ReportedState) has the value; 0 when none has.
unsigned FirstStep(const std::vector<TStepLine>& steps, bool reported, unsigned value)
{
    for (const TStepLine& step : steps)
        if ((reported ? step.Reported : step.State) == value)
            return step.Step;
    return 0;
}

class SimulateTest : public TCliTest
{
  protected:
    std::vector<TStepLine> Simulate(const std::vector<std::string>& args)
    {
        std::vector<std::string> command = {"simulate"};
        command.insert(command.end(), args.begin(), args.end());
        const TCliRun run = Run(command);
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Err, "");
        return ParseSteps(run.Out);
    }
};

// The steps at which the peg, jogged from its default pose, first reaches a state.
struct TStateChange
{
    std::vector<std::string> Args;
    bool Reported;  // ReportedState rather than State
    unsigned Value; // ContactState number
    unsigned Step;  // the first step that has it
};

const TStateChange StateChanges[] = {
    // Down in X-Y mode: onto the surface, down the left chamfer, one-point contact, completion.
    {{"D400"}, false, 1, 59},
    {{"D400"}, true, 1, 59},
    {{"D400"}, true, 5, 173},
    {{"D400"}, false, 5, 173},
    {{"D400"}, false, 11, 290},
    {{"D400"}, true, 11, 291},
    // Down in gripper mode: into the hole without touching its left edge.
    {{"--mode", "gripper", "D400"}, false, 1, 59},
    {{"--mode", "gripper", "D400"}, false, 11, 281},
    {{"--mode", "gripper", "D400"}, false, 5, 0},
    // The mode switch token does the same as the option.
    {{"G", "D400"}, false, 11, 281},
    {{"--mode", "gripper", "X", "D400"}, false, 11, 290},
    // Tilted to 0.4 and moved over the hole: chamfer, one-point, two-point, completed.
    {{"C100", "R60", "D400"}, false, 3, 238},
    {{"C100", "R60", "D400"}, false, 5, 254},
    {{"C100", "R60", "D400"}, false, 7, 333},
    {{"C100", "R60", "D400"}, false, 11, 388},
    // Tilted to 0.55 the two-point contact jams.
    {{"C150", "R60", "D400"}, false, 9, 0xFFFFFFFF},
};
} // namespace

TEST_F(SimulateTest, StatesChangeAtTheStepsOfTheJog)
{
    for (const TStateChange& change : StateChanges)
    {
        std::string args;
        for (const std::string& arg : change.Args)
            args += arg + " ";
        SCOPED_TRACE(args + (change.Reported ? "ReportedState " : "State ") + std::to_string(change.Value));
        const std::vector<TStepLine> steps = Simulate(change.Args);
        const unsigned first = FirstStep(steps, change.Reported, change.Value);
        if (change.Step == 0xFFFFFFFF)
            EXPECT_NE(first, 0u) << "the state is never reached";
        else
            EXPECT_EQ(first, change.Step);
    }
}

TEST_F(SimulateTest, OneLinePerStepNumberedFromOne)
{
    const std::vector<TStepLine> steps = Simulate({"C10", "X", "N5", "G", "R7"});
    ASSERT_EQ(steps.size(), 22u);
    for (unsigned i = 0; i < steps.size(); ++i)
        EXPECT_EQ(steps[i].Step, i + 1);
}

TEST_F(SimulateTest, LinesHoldSixDecimalsSeparatedBySingleBlanks)
{
    const TCliRun run = Run({"simulate", "D400"});
    const std::vector<std::string> lines = SplitLines(run.Out);
    ASSERT_EQ(lines.size(), 400u);
    EXPECT_EQ(lines[0], "1 100.000000 80.750000 0.100000 0 0");
    EXPECT_EQ(lines[58], "59 100.000000 124.250000 0.100000 1 1");
    EXPECT_EQ(lines[59], "60 100.750000 124.250000 0.100000 1 1");
    EXPECT_EQ(lines[172], "173 152.500000 157.250000 0.100000 5 5");
    // Completion is found at 290 and reported from 291; Down is blocked from then on.
    EXPECT_EQ(lines[289].substr(lines[289].size() - 5), " 11 5");
    EXPECT_EQ(lines[290].substr(lines[290].size() - 6), " 11 11");
    for (std::size_t i = 291; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].substr(lines[i].find(' ')), lines[290].substr(lines[290].find(' ')))
            << "step " << i + 1;
}

TEST_F(SimulateTest, NoCommandMovesNothing)
{
    const TCliRun run = Run({"simulate", "N3"});
    EXPECT_EQ(run.Out, "1 100.000000 80.000000 0.100000 0 0\n"
                       "2 100.000000 80.000000 0.100000 0 0\n"
                       "3 100.000000 80.000000 0.100000 0 0\n");
}

TEST_F(SimulateTest, RotationStopsShortOfHalfTheChamferAngle)
{
    struct TCase
    {
        const char* Token;
        const char* LastAngle; // the tilt after 400 steps, held since the limit
    };
    const TCase cases[] = {{"C400", "0.784000"}, {"A400", "-0.785000"}, {"c400", "0.784000"}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Token);
        const TCliRun run = Run({"simulate", c.Token});
        const std::vector<std::string> lines = SplitLines(run.Out);
        ASSERT_EQ(lines.size(), 400u);
        EXPECT_NE(lines.back().find(std::string(" ") + c.LastAngle + " "), std::string::npos) << lines.back();
        for (const TStepLine& step : ParseSteps(run.Out))
            EXPECT_LT(std::fabs(step.Angle), 0.785375);
    }
}

TEST_F(SimulateTest, GripperModeMovesAlongThePegAxis)
{
    // Tilted by 0.1, a gripper Down step moves right by 0.75 sin 0.1; an X-Y Down step does not.
    const std::vector<TStepLine> steps = Simulate({"G", "D10", "X", "D10"});
    ASSERT_EQ(steps.size(), 20u);
    EXPECT_NEAR(steps[9].X, 100.0 + 10 * 0.75 * std::sin(0.1), 1e-6);
    EXPECT_NEAR(steps[9].Y, 80.0 + 10 * 0.75 * std::cos(0.1), 1e-6);
    EXPECT_DOUBLE_EQ(steps[19].X, steps[9].X);
    EXPECT_NEAR(steps[19].Y, steps[9].Y + 7.5, 1e-6);
}

TEST_F(SimulateTest, NamesFollowTheNumbersAfterTabs)
{
    const TCliRun run = Run({"simulate", "--names", "D59"});
    const std::vector<std::string> lines = SplitLines(run.Out);
    ASSERT_EQ(lines.size(), 59u);
    EXPECT_EQ(lines[0], "1 100.000000 80.750000 0.100000 0 0\tНет контакта\tНет контакта");
    EXPECT_EQ(lines[58], "59 100.000000 124.250000 0.100000 1 1\tСлева поверхность\tСлева поверхность");
}

TEST_F(SimulateTest, SameCommandSameOutput)
{
    const TCliRun first = Run({"simulate", "C30", "D300", "L20", "U40"});
    const TCliRun second = Run({"simulate", "C30", "D300", "L20", "U40"});
    EXPECT_EQ(first.Out, second.Out);
    EXPECT_EQ(SplitLines(first.Out).size(), 390u);
}
