#include "common/platform/Process.h"
#include "tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// A fresh folder for the children's output files, removed afterwards.
class ProcessTest : public ::testing::Test
{
  protected:
    std::string File(const std::string& name) const
    {
        return (Folder / name).string();
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    TTempFolder Temp{"glem-process"};
    fs::path Folder = Temp.Path();
};

TEST_F(ProcessTest, ChildrenWriteTheirFilesAndEachStatusComesBackWithItsIndex)
{
    struct TCase
    {
        const char* Script;
        int Status;
        const char* Out;
        const char* Err;
    };
    // The slowest child comes first, so the waits return them out of order.
    const TCase cases[] = {
        {"sleep 0.3; echo slow; exit 3", 3, "slow\n", ""},
        {"echo out; echo err >&2", 0, "out\n", "err\n"},
        {"read line; echo \"[$line]\"; kill -TERM $$", 128 + 15, "[]\n", ""}, // standard input is empty
    };
    std::vector<Platform::TChildProcess> children;
    std::vector<int> caseOfChild;
    for (int i = 0; i < 3; ++i)
    {
        Platform::TChildProcess child;
        std::string error;
        ASSERT_TRUE(Platform::StartChild("/bin/sh", {"-c", cases[i].Script}, File(std::to_string(i) + ".out"),
                                         File(std::to_string(i) + ".err"), child, error))
            << error;
        children.push_back(child);
        caseOfChild.push_back(i);
    }
    while (!children.empty())
    {
        int status = -1;
        const int ended = Platform::WaitForChild(children, status);
        ASSERT_GE(ended, 0);
        const int i = caseOfChild[static_cast<std::size_t>(ended)];
        EXPECT_EQ(status, cases[i].Status) << cases[i].Script;
        EXPECT_EQ(Read(File(std::to_string(i) + ".out")), cases[i].Out) << cases[i].Script;
        EXPECT_EQ(Read(File(std::to_string(i) + ".err")), cases[i].Err) << cases[i].Script;
        children.erase(children.begin() + ended);
        caseOfChild.erase(caseOfChild.begin() + ended);
    }
    int status = -1;
    EXPECT_EQ(Platform::WaitForChild(children, status), -1) << "nothing left to wait for";
}

TEST_F(ProcessTest, StartFailuresSayWhyAndLeaveNothingRunning)
{
    struct TCase
    {
        std::string Program, Output;
    };
    const TCase cases[] = {
        {File("no-such-program"), File("a.out")},
        {"/bin/sh", File("no/such/folder/a.out")},
    };
    for (const TCase& c : cases)
    {
        Platform::TChildProcess child;
        std::string error;
        EXPECT_FALSE(
            Platform::StartChild(c.Program, {"-c", "exit 0"}, c.Output, File("a.err"), child, error));
        EXPECT_NE(error.find("cannot start"), std::string::npos) << error;
    }
}

TEST(ProcessorCountTest, AtLeastOne)
{
    EXPECT_GE(Platform::ProcessorCount(), 1u);
    EXPECT_FALSE(Platform::OwnProgramPath().empty());
}
} // namespace
