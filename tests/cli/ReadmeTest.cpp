/*
 * Takes the first shell block out of the manual's command-line section and runs it unchanged with
 * bash, so that the documented commands keep working. The test writes the block into its own empty
 * folder, runs it there with the built program first on PATH, and then looks for the files and the
 * accuracy output that the commands should leave. On Windows and under emulation it is skipped.
 */
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/cli/CliRunner.h"

namespace
{
// The first "```sh" block after the heading of docs/cli.md, the command-line companion's manual, or ""
// when it has none.
[[maybe_unused]] std::string CommandLineExample()
{
    const std::string readme = ReadFile(GLEM_SOURCE_DIR "/docs/cli.md");
    const std::size_t section = readme.find("# The command-line companion");
    if (section == std::string::npos)
        return "";
    const std::size_t open = readme.find("```sh\n", section);
    if (open == std::string::npos)
        return "";
    // "```sh\n" is six characters long, so start is the first character of the script itself.
    const std::size_t start = open + 6;
    const std::size_t close = readme.find("\n```", start);
    // The + 1 keeps the line break that ends the script's last line.
    return close == std::string::npos ? "" : readme.substr(start, close - start + 1);
}

class ReadmeTest : public TCliTest
{
};

TEST_F(ReadmeTest, CommandLineExampleRunsAsWrittenInAnEmptyFolder)
{
#ifdef _WIN32
    GTEST_SKIP() << "the example is a bash script, which Windows cannot run";
#else
    if (CliIsEmulated)
        GTEST_SKIP() << NoWorkersUnderEmulation << ", and the example runs a sweep";
    const std::string example = CommandLineExample();
    ASSERT_NE(example.find("glem-cli train"), std::string::npos) << "no example found:\n" << example;
    // Nothing may lie here beforehand, or the files checked below might not come from the script.
    ASSERT_TRUE(std::filesystem::is_empty(Folder));
    WriteFile(Path("example.sh"), example);
    const std::string folderOfCli = std::filesystem::path(GLEM_CLI_PATH).parent_path().string();
    // Every line has to succeed: the shell stops at the first that fails.
    const std::string command = "cd '" + Folder + "' && PATH='" + folderOfCli +
                                "':\"$PATH\" bash -e -o pipefail example.sh > out.txt 2> err.txt";
    // system returns a wait status, not an exit code, so WIFEXITED has to hold before WEXITSTATUS
    // means anything.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFile(Path("err.txt"));
    for (const char* made : {"train.pat", "test.pat", "start.img", "net.img"})
        EXPECT_TRUE(FileExists(Path(made))) << made;
    EXPECT_NE(ReadFile(Path("out.txt")).find("\"accuracy\""), std::string::npos) << ReadFile(Path("out.txt"));
#endif
}
} // namespace
