/*
 * Checks how the program-wide SensorErrors keeps three spreads and a file name, and how both
 * travel through a text file. A test typically sets spreads, saves or writes a file, loads it and
 * compares the result with Spreads(). Failed loads and saves must leave spreads and name alone,
 * while a file that opens but does not match still counts as loaded. The fixture clears
 * SensorErrors around each test, so none depends on another.
 */
#include "samples/SensorErrorSettings.h"

#include "SamplesFixture.h"
#include "common/TextFile.h"

namespace
{
using SettingsFileTest = SamplesFixture;

// Bundles the three values so that one EXPECT_EQ compares them together and prints them through
// the operator below.
struct TSpreads
{
    std::uint32_t Fx, Fz, My;
    bool operator==(const TSpreads&) const = default;
};

// Lives in the same namespace as TSpreads, because the test library finds it by argument-dependent
// lookup.
std::ostream& operator<<(std::ostream& out, const TSpreads& s)
{
    return out << "(" << s.Fx << ", " << s.Fz << ", " << s.My << ")";
}

TSpreads Spreads()
{
    TSpreads s{};
    SensorErrors.GetMistakes(s.Fx, s.Fz, s.My);
    return s;
}

// The last line has no line end, and a save must reproduce exactly that.
const std::string ExampleFile = "+Fx Mistake 10\r\n+Fz Mistake 5\r\n+My Mistake 0";
} // namespace

TEST_F(SettingsFileTest, ClearAndSetLeaveTheNameAsDocumented)
{
    SensorErrors.SetMistakes(1, 2, 3);
    EXPECT_EQ(Spreads(), (TSpreads{1, 2, 3}));
    ASSERT_EQ(SensorErrors.SaveToFile(PathOf("a.cfg")), FileOk);
    // The largest 32-bit value must be stored unclamped, and setting new spreads must not drop the
    // name left by the save.
    SensorErrors.SetMistakes(4294967295u, 0, 200);
    EXPECT_EQ(Spreads(), (TSpreads{4294967295u, 0, 200}));
    EXPECT_EQ(SensorErrors.FileName, PathOf("a.cfg"));
    SensorErrors.Clear();
    EXPECT_EQ(Spreads(), (TSpreads{0, 0, 0}));
    EXPECT_EQ(SensorErrors.FileName, "");
}

TEST_F(SettingsFileTest, ExampleIsWrittenByteForByteAndReadBack)
{
    SensorErrors.SetMistakes(10, 5, 0);
    const std::string path = PathOf("global.cfg");
    ASSERT_EQ(SensorErrors.SaveToFile(path), FileOk);
    EXPECT_EQ(FileBytes(path), ExampleFile);
    EXPECT_EQ(SensorErrors.FileName, path);
    // A single entry shows that saving leaves no helper file beside the target.
    EXPECT_EQ(FilesInFolder(), 1u);

    SensorErrors.Clear();
    ASSERT_EQ(SensorErrors.LoadFromFile(path), FileOk);
    EXPECT_EQ(Spreads(), (TSpreads{10, 5, 0}));
    EXPECT_EQ(SensorErrors.FileName, path);
}

TEST_F(SettingsFileTest, ReaderTakesLinesUntilTheFirstThatDoesNotMatch)
{
    struct Case
    {
        const char* name;
        std::string text;
        TSpreads expected; // starting from 1, 2, 3
    };
    // Matching lines take effect one by one. In "letter in the second line" Fx becomes 7, then the
    // x stops the reader, so Fz and My keep 2 and 3 although the third line is well formed.
    // 4294967296 is 2^32 and does not fit, so it stops the reader before Fz as well. Blanks are
    // skipped between parts but not before the first line.
    const Case cases[] = {
        {"line feeds", "+Fx Mistake 10\n+Fz Mistake 5\n+My Mistake 0", {10, 5, 0}},
        {"final line end", ExampleFile + "\r\n", {10, 5, 0}},
        {"extra blanks", "+Fx   Mistake\t 10  \r\n\r\n+Fz Mistake 5 \n  +My  Mistake   0 \n", {10, 5, 0}},
        {"no blanks at all", "+FxMistake10+FzMistake5+MyMistake0", {10, 5, 0}},
        {"letter in the second line", "+Fx Mistake 7\r\n+Fz Mistake x\r\n+My Mistake 9", {7, 2, 3}},
        {"third line missing", "+Fx Mistake 7\r\n+Fz Mistake 8", {7, 8, 3}},
        {"first line missing", "+Fz Mistake 5\r\n+My Mistake 0", {1, 2, 3}},
        {"leading blank", " +Fx Mistake 7", {1, 2, 3}},
        {"lower case", "+fx mistake 7", {1, 2, 3}},
        {"empty file", "", {1, 2, 3}},
        {"number beyond 32 bits", "+Fx Mistake 4294967296\r\n+Fz Mistake 5", {1, 2, 3}},
        {"largest number", "+Fx Mistake 4294967295", {4294967295u, 2, 3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = PathOf("read.cfg");
        WriteBytes(path, c.text);
        SensorErrors.Clear();
        // Clear has emptied the name, so the name check below proves that this load set it.
        // Distinct nonzero spreads reveal which ones the reader left untouched.
        SensorErrors.SetMistakes(1, 2, 3);
        EXPECT_EQ(SensorErrors.LoadFromFile(path), FileOk); // a file that opens counts as read
        EXPECT_EQ(Spreads(), c.expected);
        EXPECT_EQ(SensorErrors.FileName, path);
    }
}

TEST_F(SettingsFileTest, FilesThatCannotBeOpenedChangeNothing)
{
    struct Case
    {
        const char* name;
        std::string path;
        int result;
    };
    // The three failures carry different codes: a folder is refused rather than reported as
    // impossible to open, and a 300-character name fails for its length.
    const Case cases[] = {
        {"missing file", PathOf("global.cfg"), FileCannotOpen},
        {"a folder", Folder.string(), FileRefused},
        {"path too long", PathOf(std::string(300, 'c')), FilePathTooLong},
    };
    const std::string kept = PathOf("kept.cfg");
    // A successful save first gives both the spreads and the name a value that a failed load could
    // damage.
    SensorErrors.SetMistakes(10, 5, 0);
    ASSERT_EQ(SensorErrors.SaveToFile(kept), FileOk);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SensorErrors.LoadFromFile(c.path), c.result);
        EXPECT_EQ(Spreads(), (TSpreads{10, 5, 0}));
        EXPECT_EQ(SensorErrors.FileName, kept);
    }
}

TEST_F(SettingsFileTest, FailedSaveKeepsTheOldFileAndTheName)
{
    const std::string kept = PathOf("kept.cfg");
    SensorErrors.SetMistakes(10, 5, 0);
    ASSERT_EQ(SensorErrors.SaveToFile(kept), FileOk);
    // Now memory differs from the file on disk, so a save that wrongly touched kept.cfg would show
    // in its bytes.
    SensorErrors.SetMistakes(1, 1, 1);
    std::filesystem::create_directory(Folder / "folder.cfg");

    // The first target is an existing folder, the second lies in a folder that does not exist.
    EXPECT_EQ(SensorErrors.SaveToFile(PathOf("folder.cfg")), FileCannotOpen);
    EXPECT_EQ(SensorErrors.SaveToFile(PathOf("none/x.cfg")), FileCannotOpen);
    EXPECT_EQ(SensorErrors.SaveToFile(PathOf(std::string(300, 'c'))), FilePathTooLong);
    // Skipped where write permission does not bind the running user, since the save would then
    // succeed.
    if (TTempFolder::ReadOnlyFoldersRefuseWrites())
    {
        std::filesystem::permissions(Folder, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
        // Removing write permission from a folder stops new entries but not rewriting an existing
        // file in place, so this refusal relies on saving having to create an entry in the folder.
        EXPECT_EQ(SensorErrors.SaveToFile(kept), FileCannotOpen);
        std::filesystem::permissions(Folder, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
    }
    EXPECT_EQ(SensorErrors.FileName, kept);
    EXPECT_EQ(Spreads(), (TSpreads{1, 1, 1}));
    EXPECT_EQ(FileBytes(kept), ExampleFile);
    // The two entries are kept.cfg and folder.cfg, so the failed saves left nothing behind.
    EXPECT_EQ(FilesInFolder(), 2u);
}

TEST_F(SettingsFileTest, CyrillicFolderWorks)
{
    // The folder is made from a u8 literal while the path below goes through PathOf as plain text;
    // both must name the same folder for the save to succeed.
    std::filesystem::create_directory(Folder / u8"Настройки");
    const std::string path = PathOf("Настройки/датчик.cfg");
    SensorErrors.SetMistakes(10, 5, 0);
    ASSERT_EQ(SensorErrors.SaveToFile(path), FileOk);
    EXPECT_EQ(FileBytes(path), ExampleFile);
    SensorErrors.Clear();
    ASSERT_EQ(SensorErrors.LoadFromFile(path), FileOk);
    EXPECT_EQ(Spreads(), (TSpreads{10, 5, 0}));
    EXPECT_EQ(SensorErrors.FileName, path);
}

// The reading stays lenient, a "-5" reads as 4294967291, but such spreads are reported so that the
// front ends can refuse or warn about them.
TEST_F(SettingsFileTest, SpreadsBeyondTheUsersRangeAreReported)
{
    struct Case
    {
        const char* text;
        TSpreads spreads;
        // One bit per spread: 1 for Fx, 2 for Fz and 4 for My, so the last case, with Fz and My
        // too large, gives 2 + 4 = 6. The limit is 2147483647, which is still in range.
        unsigned outOfRange;
    };
    const Case cases[] = {
        {"+Fx Mistake 10\r\n+Fz Mistake 5\r\n+My Mistake 0", {10, 5, 0}, 0},
        {"+Fx Mistake 2147483647\r\n+Fz Mistake 0\r\n+My Mistake 0", {2147483647, 0, 0}, 0},
        {"+Fx Mistake -5\r\n+Fz Mistake 5\r\n+My Mistake 0", {4294967291u, 5, 0}, 1},
        {"+Fx Mistake 1\r\n+Fz Mistake 2147483648\r\n+My Mistake 4294967295",
         {1, 2147483648u, 4294967295u},
         6},
    };
    for (const Case& c : cases)
    {
        SensorErrors.Clear();
        const std::string path = PathOf("spreads.cfg");
        WriteBytes(path, c.text);
        ASSERT_EQ(SensorErrors.LoadFromFile(path), FileOk) << c.text;
        EXPECT_EQ(Spreads(), c.spreads) << c.text;
        EXPECT_EQ(SensorErrors.MistakesOutOfRange(), c.outOfRange) << c.text;
    }
}
