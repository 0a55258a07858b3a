#include <string>

#include "GlemVersion.h"
#include "tests/cli/CliRunner.h"

namespace
{
class VersionTest : public TCliTest
{
};

// --version answers alone, before any command is required, and names the project's version.
TEST_F(VersionTest, VersionIsPrintedWithoutACommand)
{
    const TCliRun run = Run({"--version"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, std::string("glem-cli ") + GlemVersion + "\n");
    EXPECT_EQ(run.Err, "");
}

TEST_F(VersionTest, HelpMentionsVersion)
{
    const TCliRun run = Run({"--help"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_NE(run.Out.find("--version"), std::string::npos) << run.Out;
}
} // namespace
