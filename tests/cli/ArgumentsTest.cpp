#include <string>
#include <vector>

#include "tests/cli/CliRunner.h"

namespace
{
// Two command lines that must give the same output: the first in a form that the command line once
// refused or misread, the second in its plain form.
struct TSameOutputCase
{
    std::vector<std::string> Given;
    std::vector<std::string> Plain;
};

class ArgumentsTest : public TCliTest
{
};

TEST_F(ArgumentsTest, EachFormGivesTheOutputOfItsPlainForm)
{
    ASSERT_EQ(Run({"new", "7", "-o", "net.img"}).Status, 0);
    const TSameOutputCase cases[] = {
        // Negative numbers are values, also without a digit before the point.
        {{"classify", "net.img", "-.5", "0", "0"}, {"classify", "net.img", "-0.5", "0", "0"}},
        {{"classify", "net.img", "0.1", "-.75", "-.25"}, {"classify", "net.img", "0.1", "-0.75", "-0.25"}},
        {{"classify", "net.img", "-1e-1", "-2", "-0"}, {"classify", "net.img", "-0.1", "-2.0", "-0.0"}},
        // A letter alone counts one step; one argument may hold a whole script.
        {{"simulate", "D"}, {"simulate", "D1"}},
        {{"simulate", "C100 R60"}, {"simulate", "C100", "R60"}},
        {{"simulate", "--names", " C3\tG  R2 ", "D"}, {"simulate", "--names", "C3", "G", "R2", "D1"}},
        // An option's value given after "=".
        {{"simulate", "--mode=gripper", "R4"}, {"simulate", "--mode", "gripper", "R4"}},
    };
    for (const TSameOutputCase& c : cases)
    {
        std::string given;
        for (const std::string& arg : c.Given)
            given += "'" + arg + "' ";
        SCOPED_TRACE(given);
        const TCliRun givenRun = Run(c.Given);
        const TCliRun plainRun = Run(c.Plain);
        EXPECT_EQ(givenRun.Status, 0) << givenRun.Err;
        EXPECT_EQ(plainRun.Status, 0) << plainRun.Err;
        EXPECT_NE(givenRun.Out, "");
        EXPECT_EQ(givenRun.Out, plainRun.Out);
    }
}
} // namespace
