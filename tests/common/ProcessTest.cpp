#include "common/platform/Process.h"
#include "tests/NodeSkip.h"
#include "tests/TempFolder.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// The children are scripts of the system's command interpreter: the POSIX shell, or on Windows (and
// under Wine) cmd.exe, whose echo ends its lines with CR LF.
#ifdef _WIN32
std::string Shell()
{
    const char* const comSpec = std::getenv("ComSpec");
    return comSpec != nullptr && *comSpec != '\0' ? comSpec : "C:\\windows\\system32\\cmd.exe";
}
constexpr const char* ShellRuns = "/c";
#else
std::string Shell()
{
    return "/bin/sh";
}
constexpr const char* ShellRuns = "-c";
#endif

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
    GLEM_SKIP_UNDER_NODE("child process");
    struct TCase
    {
        const char* Script;
        int Status;
        const char* Out;
        const char* Err;
    };
    // The slowest child comes first, so the waits return them out of order.
#ifdef _WIN32
    // Only commands of cmd.exe itself, so that no program started by a child holds the files. A child that
    // read a console rather than the null device would wait for a line in set /p.
    const TCase cases[] = {
        {"(for /L %i in (1,1,3000) do @set count=%i)& echo slow& exit 3", 3, "slow\r\n", ""},
        {"echo out& >&2 echo err", 0, "out\r\n", "err\r\n"},
        {"set /p line=& if defined line (echo read) else (echo nothing read)", 0, "nothing read\r\n",
         ""}, // standard input is empty
    };
#else
    const TCase cases[] = {
        {"sleep 0.3; echo slow; exit 3", 3, "slow\n", ""},
        {"echo out; echo err >&2", 0, "out\n", "err\n"},
        {"read line; echo \"[$line]\"; kill -TERM $$", 128 + 15, "[]\n", ""}, // standard input is empty
    };
#endif
    std::vector<Platform::TChildProcess> children;
    std::vector<int> caseOfChild;
    for (int i = 0; i < 3; ++i)
    {
        Platform::TChildProcess child;
        std::string error;
        ASSERT_TRUE(Platform::StartChild(Shell(), {ShellRuns, cases[i].Script},
                                         File(std::to_string(i) + ".out"), File(std::to_string(i) + ".err"),
                                         child, error))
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
        // Nothing holds the files once the child has ended, so they can go at once.
        for (const char* kind : {".out", ".err"})
        {
            std::error_code error;
            EXPECT_TRUE(fs::remove(File(std::to_string(i) + kind), error)) << error.message();
        }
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
        {Shell(), File("no/such/folder/a.out")},
    };
    for (const TCase& c : cases)
    {
        Platform::TChildProcess child;
        std::string error;
        EXPECT_FALSE(
            Platform::StartChild(c.Program, {ShellRuns, "exit 0"}, c.Output, File("a.err"), child, error));
        EXPECT_NE(error.find("cannot start"), std::string::npos) << error;
    }
}

#ifdef _WIN32
// The program's own path starts the program again, as a sweep starts its workers: here the test program,
// asked only for its list of tests.
TEST_F(ProcessTest, OwnProgramPathStartsThisProgram)
{
    Platform::TChildProcess child;
    std::string error;
    ASSERT_TRUE(Platform::StartChild(Platform::OwnProgramPath(),
                                     {"--gtest_list_tests", "--gtest_filter=ProcessorCountTest.*"},
                                     File("list.out"), File("list.err"), child, error))
        << error;
    int status = -1;
    ASSERT_EQ(Platform::WaitForChild({child}, status), 0);
    EXPECT_EQ(status, 0);
    EXPECT_NE(Read(File("list.out")).find("ProcessorCountTest."), std::string::npos)
        << Read(File("list.out"));
}
#endif

// The system's id of a started child.
std::int64_t IdOf(const Platform::TChildProcess& child)
{
#ifdef _WIN32
    return static_cast<std::int64_t>(::GetProcessId(reinterpret_cast<HANDLE>(child.Id)));
#else
    return static_cast<std::int64_t>(child.Id);
#endif
}

TEST_F(ProcessTest, WorkersStopOnRequestAndWaitsCanTimeOut)
{
    GLEM_SKIP_UNDER_NODE("child process");
    struct TCase
    {
        const char* What;
        void (*Request)(const Platform::TChildProcess&);
        int Status;
    };
#ifdef _WIN32
    // No request reaches a process without a console: both end it with an interrupted run's status.
    const TCase cases[] = {{"stop", Platform::StopWorker, 130}, {"end", Platform::EndWorker, 130}};
    const char* const script = "ping -n 30 127.0.0.1 >NUL";
#else
    const TCase cases[] = {{"stop", Platform::StopWorker, 128 + 15}, {"end", Platform::EndWorker, 128 + 9}};
    const char* const script = "sleep 30";
#endif
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.What);
        Platform::TChildProcess worker;
        std::string error;
        ASSERT_TRUE(
            Platform::StartWorker(Shell(), {ShellRuns, script}, File("w.out"), File("w.err"), worker, error))
            << error;
        int status = -1;
        EXPECT_EQ(Platform::WaitForChild({worker}, status, 20), Platform::NoChildEnded);
        EXPECT_TRUE(Platform::ProcessIsRunning(IdOf(worker)));
        c.Request(worker);
        ASSERT_EQ(Platform::WaitForChild({worker}, status, 10'000), 0) << "the request ends the worker";
        EXPECT_EQ(status, c.Status);
    }
    EXPECT_TRUE(Platform::ProcessIsRunning(Platform::OwnProcessId()));
    EXPECT_FALSE(Platform::ProcessIsRunning(0));
}

TEST_F(ProcessTest, LockIsHeldOnceAndItsFileGoesWithIt)
{
    GLEM_SKIP_UNDER_NODE("lock on a file: every lock is granted there");
    const std::string path = File("folder.lock");
    Platform::TFileLock first, second;
    std::int64_t holder = -1;
    ASSERT_EQ(Platform::TakeLock(path, first, holder), Platform::LockTaken);
    // A second hold, even of this process, is refused and learns who holds the lock.
    EXPECT_EQ(Platform::TakeLock(path, second, holder), Platform::LockHeld);
    EXPECT_EQ(holder, Platform::OwnProcessId());
    EXPECT_EQ(second.Handle, -1);
    Platform::ReleaseLock(first, path);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(Platform::TakeLock(path, second, holder), Platform::LockTaken);
    Platform::ReleaseLock(second, path);
    EXPECT_EQ(Platform::TakeLock(File("no/such/folder.lock"), first, holder), Platform::LockFailed);
}

TEST(ProcessorCountTest, AtLeastOne)
{
    EXPECT_GE(Platform::ProcessorCount(), 1u);
    GLEM_SKIP_UNDER_NODE("path of its own program to start again");
    EXPECT_FALSE(Platform::OwnProgramPath().empty());
}
} // namespace
