// The settings reader and writer against crafted files and a disk that fills up mid-save.
#include <gtest/gtest.h>

#include "AllocationWatch.h"
#include "HostileFiles.h"
#include "common/TextFile.h"
#include "samples/SensorErrorSettings.h"

namespace
{
using SettingsFileRobustnessTest = THostileFileTest;

struct Spreads
{
    std::uint32_t Fx, Fz, My;
    bool operator==(const Spreads&) const = default;
};

Spreads SpreadsOf(const SensorErrorSettings& settings)
{
    return {settings.FxMistake, settings.FzMistake, settings.MyMistake};
}

std::string ToText(const Spreads& s)
{
    return std::to_string(s.Fx) + " " + std::to_string(s.Fz) + " " + std::to_string(s.My);
}
} // namespace

// The reader is lenient by design: it takes the lines that match, up to the first that does not. A
// hostile file that opens can therefore only change spreads in order; one that is not a regular file is
// refused with the record untouched. Nothing it holds makes the reader allocate beyond the file's size.
TEST_F(SettingsFileRobustnessTest, CraftedFilesChangeNothingThatDoesNotMatch)
{
    const Spreads before{7, 8, 9};
    struct Case
    {
        const char* name;
        std::string path;
        int result;
        Spreads after;
    };
    const std::string valid = "+Fx Mistake 10\r\n+Fz Mistake 5\r\n+My Mistake 0";
    std::string withNul = valid;
    withNul[16] = '\0'; // the "+" of the second line
    const Case cases[] = {
        {"a megabyte of digits", Put("digits.cfg", MegabyteOf('7', "+Fx Mistake ")), FileOk, before},
        {"a megabyte of letters", Put("letters.cfg", MegabyteOf('x')), FileOk, before},
        {"a megabyte of blanks after a line",
         Put("blanks.cfg", MegabyteOf(' ', "+Fx Mistake 3 ")),
         FileOk,
         {3, 8, 9}},
        {"a NUL byte in the middle", Put("nul-byte.cfg", withNul), FileOk, {10, 8, 9}},
        {"a number beyond 32 bits", Put("wide.cfg", "+Fx Mistake 4294967296\r\n+Fz Mistake 5"), FileOk,
         before},
        {"a folder", Folder.string(), FileRefused, before},
        {"/dev/zero", "/dev/zero", FileRefused, before},
        {"a missing file", (Folder / "missing.cfg").string(), FileCannotOpen, before},
    };
    for (const Case& c : cases)
    {
        SensorErrorSettings settings;
        settings.SetMistakes(before.Fx, before.Fz, before.My);
        settings.FileName = "before.cfg";
        const std::size_t fileSize = c.path.rfind("/dev/", 0) == 0 ? 0 : FileBytes(c.path).size();
        TAllocationWatch watch;
        const int result = settings.LoadFromFile(c.path);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(SpreadsOf(settings), c.after) << c.name << ": spreads " << ToText(SpreadsOf(settings));
        EXPECT_EQ(settings.FileName, result == FileOk ? c.path : "before.cfg") << c.name;
        EXPECT_LE(watch.PeakBytes(), 2 * fileSize + 65536) << c.name;
    }
}

// A disk that fills up during the save: the writer reports failure and the old file stays as it was,
// with no temporary file left beside it.
TEST_F(SettingsFileRobustnessTest, FailedSaveKeepsTheOldFile)
{
    if (!FileSizeLimitsHold)
        GTEST_SKIP() << NoFileSizeLimits;
    const std::string old = "+Fx Mistake 1\r\n+Fz Mistake 2\r\n+My Mistake 3";
    const std::string path = Put("global.cfg", old);
    ExpectFailedSavesKeepTheFile(path, {0, 1, 20}, [&] {
        SensorErrorSettings settings;
        settings.SetMistakes(4294967295u, 4294967295u, 4294967295u);
        settings.FileName = "before.cfg";
        const int saved = settings.SaveToFile(path);
        return saved | (settings.FileName == "before.cfg" ? 0 : 64);
    });
    // With room for the whole file the same save goes through, so the limit is what failed it above.
    EXPECT_EQ(RunWithFileSizeLimit(4096,
                                   [&] {
                                       SensorErrorSettings settings;
                                       settings.SetMistakes(1, 2, 4);
                                       return settings.SaveToFile(path);
                                   }),
              FileOk);
    EXPECT_EQ(FileBytes(path), "+Fx Mistake 1\r\n+Fz Mistake 2\r\n+My Mistake 4");
}
