// A set of the largest size that glem-cli generates, read with its memory watched: the file streams in
// blocks, so reading costs little beyond the samples themselves, and too little memory is a refusal that
// names the count, never an abort.
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "AllocationWatch.h"
#include "common/FileError.h"
#include "common/TextFile.h"
#include "samples/LearnPattern.h"
#include "tests/AddressSpaceLimit.h"

namespace fs = std::filesystem;

namespace
{
constexpr std::int32_t LargeCount = 4000000;
// The file of LargeCount samples takes about 150 MB; the test wants room to spare.
constexpr std::uintmax_t NeededSpace = std::uintmax_t(1) << 30;

class LargeSetMemoryTest : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        Folder = fs::temp_directory_path() / ("glem-large-" + std::to_string(::getpid()));
        fs::create_directories(Folder);
        if (fs::space(Folder).available < NeededSpace)
            return;
        TLearnPattern pattern;
        if (pattern.Generate(LargeCount) == GenerateOk && pattern.SaveToFile(Path()) == FileOk)
            Ready = true;
    }
    static void TearDownTestSuite()
    {
        std::error_code ignored;
        fs::remove_all(Folder, ignored);
    }
    void SetUp() override
    {
        if (!Ready)
            GTEST_SKIP() << "no room for a set of " << LargeCount << " samples";
    }
    static std::string Path()
    {
        return (Folder / "large.pat").string();
    }
    static fs::path Folder;
    static bool Ready;
};

fs::path LargeSetMemoryTest::Folder;
bool LargeSetMemoryTest::Ready = false;

#ifndef _WIN32
// The bytes of the address space this process has mapped now; unused under AddressSanitizer, which skips
// the memory-limited child.
[[maybe_unused]] std::size_t MappedBytes()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    if (statm != nullptr)
    {
        if (std::fscanf(statm, "%lu", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}
#endif
} // namespace

TEST_F(LargeSetMemoryTest, ReadingStreamsTheFile)
{
    TLearnPattern pattern;
    std::size_t peak = 0;
    {
        const TAllocationWatch watch;
        ASSERT_EQ(pattern.LoadFromFile(Path()), FileOk);
        peak = watch.PeakBytes();
    }
    ASSERT_EQ(pattern.Count(), static_cast<std::uint32_t>(LargeCount));
    const std::size_t samples = LargeCount * sizeof(TPatternElem);
    const std::size_t allowed = samples + samples / 4 + (std::size_t(16) << 20);
    EXPECT_LE(peak, allowed) << "peak " << peak << " bytes for " << samples
                             << " bytes of samples; the file has " << fs::file_size(Path()) << " bytes";
}

// In a child whose address space cannot grow by the samples' size, reading and generating are refused
// with the reason, and the set in memory stays as it was.
TEST_F(LargeSetMemoryTest, TooLittleMemoryIsARefusal)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit leaves";
#elif defined(_WIN32)
    GTEST_SKIP() << "Windows has no address-space limit for a process that Wine enforces";
#else
    if (!AddressSpaceLimitsHold())
        GTEST_SKIP() << "this system does not hold a process to an address-space limit";
    const pid_t child = ::fork();
    if (child == 0)
    {
        TLearnPattern pattern;
        pattern.Add(TPatternElem{1, {0.5f, 0.25f, 0.125f}});
        // Room for the reading's buffers, not for 64 MB of samples.
        const rlimit limit{MappedBytes() + (std::size_t(24) << 20), RLIM_INFINITY};
        if (::setrlimit(RLIMIT_AS, &limit) != 0)
            ::_exit(10);
        if (pattern.LoadFromFile(Path()) != FileRefused)
            ::_exit(11);
        if (LastFileError().Problem != FileProblem::OutOfMemory ||
            LastFileError().Amount != std::uint64_t(LargeCount) ||
            LastFileError().Expected != FileExpectation::Reading)
            ::_exit(12);
        if (pattern.Count() != 1)
            ::_exit(13);
        if (pattern.Generate(LargeCount) != GenerateOutOfMemory || pattern.Count() != 0)
            ::_exit(14);
        if (LastFileError().Problem != FileProblem::OutOfMemory ||
            LastFileError().Amount != std::uint64_t(LargeCount) ||
            LastFileError().Expected != FileExpectation::Reading)
            ::_exit(15);
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal "
                                   << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "step " << WEXITSTATUS(status) << " failed";
#endif
}
