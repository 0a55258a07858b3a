// The pattern file reader and writer against crafted files and a disk that fills up mid-save.
#include <gtest/gtest.h>

#include "AllocationWatch.h"
#include "HostileFiles.h"
#include "common/Random.h"
#include "common/TextFile.h"
#include "samples/LearnPattern.h"

namespace
{
class PatternFileRobustnessTest : public THostileFileTest
{
  protected:
    // A set of two samples with a file name, as the user has it before opening a hostile file.
    void SetUp() override
    {
        THostileFileTest::SetUp();
        BeforePath = Put("before.pat", "2\r\n1 0.500000 1.250000 -2.000000\r\n4 0.250000 15.000000 0.500000");
        ASSERT_EQ(Pattern.LoadFromFile(BeforePath), FileOk);
    }

    void ExpectUnchanged(const std::string& what) const
    {
        EXPECT_EQ(Pattern.GetFileName(), BeforePath) << what;
        EXPECT_EQ(Pattern.Format(), FileBytes(BeforePath)) << what;
    }

    TLearnPattern Pattern;
    std::string BeforePath;
};

const std::string TwoSamples = "\r\n1 0.500000 1.250000 -2.000000\r\n4 0.250000 15.000000 0.500000";
} // namespace

// Every crafted file is refused with the set and its file name as they were, without a loop over a count
// the file cannot hold and without asking for more memory than a small multiple of the file's size.
TEST_F(PatternFileRobustnessTest, CraftedFilesAreRefusedAndChangeNothing)
{
    std::string withNul = "2" + TwoSamples;
    withNul[withNul.size() / 2] = '\0';
    struct Case
    {
        const char* name;
        std::string path;
        int result;
    };
    const Case cases[] = {
        {"a count of 4294967295 with two sample lines", Put("huge.pat", "4294967295" + TwoSamples),
         FileRefused},
        {"a count of 3 with two sample lines", Put("short.pat", "3" + TwoSamples), FileRefused},
        {"a count of a megabyte of digits", Put("digits.pat", MegabyteOf('7')), FileRefused},
        {"a megabyte of letters after the count", Put("letters.pat", MegabyteOf('x', "2\r\n")), FileRefused},
        {"a reading of a megabyte of digits", Put("long.pat", MegabyteOf('5', "1\r\n1 ")), FileRefused},
        {"a megabyte of blanks after the count", Put("blanks.pat", MegabyteOf(' ', "2")), FileRefused},
        {"a NUL byte in the middle", Put("nul.pat", withNul), FileRefused},
        {"a reading beyond the float range", Put("overflow.pat", "1\r\n1 1e39 0 0"), FileRefused},
        {"an empty file", Put("empty.pat", ""), FileRefused},
        {"a folder", Folder.string(), FileRefused},
        {"/dev/zero", "/dev/zero", FileRefused},
        {"a missing file", (Folder / "missing.pat").string(), FileCannotOpen},
    };
    for (const Case& c : cases)
    {
        const std::size_t fileSize = c.path.rfind("/dev/", 0) == 0 ? 0 : FileBytes(c.path).size();
        TAllocationWatch watch;
        EXPECT_EQ(Pattern.LoadFromFile(c.path), c.result) << c.name;
        EXPECT_LE(watch.LargestRequest(), 2 * fileSize + 65536) << c.name;
        EXPECT_LE(watch.PeakBytes(), 4 * fileSize + 65536) << c.name;
        ExpectUnchanged(c.name);
    }
}

// A disk that fills up while a large set is saved over an existing file: the writer reports failure,
// the old file is intact byte for byte, and no temporary file is left beside it.
TEST_F(PatternFileRobustnessTest, FailedSaveKeepsTheOldFile)
{
    if (!FileSizeLimitsHold)
        GTEST_SKIP() << NoFileSizeLimits;
    SetRandomState(InitialRandomState);
    TLearnPattern big;
    big.Generate(20000);
    const std::string bigText = big.Format();
    ASSERT_GT(bigText.size(), 400000u);
    ExpectFailedSavesKeepTheFile(BeforePath, {0, 4096, bigText.size() - 1}, [&] {
        const int saved = big.SaveToFile(BeforePath);
        return saved | (big.GetFileName().empty() ? 0 : 64);
    });
    // With room for the whole file the same save goes through, so the limit is what failed it above.
    EXPECT_EQ(RunWithFileSizeLimit(bigText.size(), [&] { return big.SaveToFile(BeforePath); }), FileOk);
    EXPECT_EQ(FileBytes(BeforePath), bigText);
    EXPECT_EQ(Listing(), std::vector<std::string>{"before.pat"});
}
