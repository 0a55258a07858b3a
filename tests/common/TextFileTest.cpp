/*
 * Checks how numbers are written and scanned as text, how long a path may be, and how whole files
 * are read and replaced. The number tests work in memory; the file tests run in a fixture with a
 * temporary folder of its own and look at the result on disk with a separate reader. A failing
 * call is checked for what it leaves alone as well as for its result: the scanner's position, the
 * caller's variable, the old file and the number of entries in the folder.
 */
#include "common/TextFile.h"
#include "common/NumberText.h"
#include "common/TextScanner.h"
#include "tests/TempFolder.h"

#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
std::string FileBytes(const fs::path& path)
{
    // Binary mode keeps "\r\n" as two bytes on Windows too, so the comparison sees what is on
    // disk.
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

class TempFolder : public ::testing::Test
{
  protected:
    // Must stay declared before Folder, whose initialiser reads it: members are initialised in the
    // order of their declaration.
    TTempFolder Temp{"glem-textfile"};
    fs::path Folder = Temp.Path();
};
} // namespace

TEST(TextFileTest, FixedFormatMatchesPrintfWhateverTheLocale)
{
    struct Case
    {
        double value;
        const char* text;
    };
    // The double nearest to 0.0000005 lies just below half a unit of the sixth decimal and rounds
    // down, the one nearest to 0.0000015 just above and rounds up. A tiny negative value keeps its
    // sign as "-0.000000".
    const Case cases[] = {{0.761594, "0.761594"},  {-0.012, "-0.012000"},
                          {12.5, "12.500000"},     {-0.0000001, "-0.000000"},
                          {0.0000004, "0.000000"}, {0.0000005, "0.000000"},
                          {0.0000015, "0.000002"}, {1e20, "100000000000000000000.000000"}};
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // a comma locale, where it is installed
    for (const Case& c : cases)
    {
        std::string text;
        AppendFixed(text, c.value);
        EXPECT_EQ(text, c.text) << "value " << c.value;
        char printed[400];
        // printf follows LC_NUMERIC and would print "0,761594" in the comma locale. The "C" locale
        // holds for this call only; the comma locale is set again for the next case.
        std::setlocale(LC_NUMERIC, "C");
        std::snprintf(printed, sizeof printed, "%f", c.value);
        EXPECT_EQ(text, printed);
        std::setlocale(LC_ALL, "de_DE.UTF-8");
    }
    std::setlocale(LC_ALL, "C");
}

TEST(TextFileTest, ScannerReadsNumbersLikeFormattedInput)
{
    TTextScanner scanner(" 12\r\n-1 +3.5e2 .25 x 7");
    std::uint32_t u = 0;
    float f = 0;
    ASSERT_TRUE(scanner.ReadUnsigned(u));
    EXPECT_EQ(u, 12u);
    ASSERT_TRUE(scanner.ReadUnsigned(u));
    EXPECT_EQ(u, 4294967295u); // "%u" takes a sign and wraps
    ASSERT_TRUE(scanner.ReadFloat(f));
    EXPECT_EQ(f, 350.0f);
    ASSERT_TRUE(scanner.ReadFloat(f));
    EXPECT_EQ(f, 0.25f);
    const auto before = scanner.GetPosition();
    EXPECT_FALSE(scanner.ReadFloat(f));
    EXPECT_FALSE(scanner.ReadUnsigned(u));
    EXPECT_EQ(scanner.GetPosition(), before); // a failed match leaves the position alone
    EXPECT_EQ(f, 0.25f);
    // The failed reads left the blank before the x unread as well.
    scanner.SkipSpace();
    EXPECT_TRUE(scanner.Literal('x'));
    ASSERT_TRUE(scanner.ReadUnsigned(u));
    EXPECT_EQ(u, 7u);
    EXPECT_TRUE(scanner.AtEnd());
}

TEST(TextFileTest, ScannerRefusesCountsBeyond32Bits)
{
    // 4294967296 is 2^32, one past the largest value; unlike the signed -1 above it is refused,
    // not wrapped.
    TTextScanner scanner("4294967296");
    std::uint32_t u = 5;
    EXPECT_FALSE(scanner.ReadUnsigned(u));
    EXPECT_EQ(u, 5u);
}

TEST(TextFileTest, ScannerFloatOutOfRange)
{
    float f = 0;
    // 1e60 is too large for a float but not for a double, -1e400 is too large for both, and 1e-60
    // is below the smallest float denormal. All three still count as read.
    TTextScanner big("1e60 1e-60 -1e400");
    ASSERT_TRUE(big.ReadFloat(f));
    EXPECT_TRUE(std::isinf(f));
    ASSERT_TRUE(big.ReadFloat(f));
    EXPECT_EQ(f, 0.0f);
    ASSERT_TRUE(big.ReadFloat(f));
    EXPECT_TRUE(std::isinf(f) && f < 0);
}

TEST(TextFileTest, PathLengthCountsCharacters)
{
    EXPECT_TRUE(PathFits(std::string(259, 'a')));
    EXPECT_FALSE(PathFits(std::string(260, 'a')));
    std::string cyrillic;
    for (int i = 0; i < 259; ++i)
        cyrillic += "ы"; // two bytes each
    EXPECT_TRUE(PathFits(cyrillic));
    EXPECT_FALSE(PathFits(cyrillic + "ы"));
}

TEST_F(TempFolder, WriteReplacesTheFileAndLeavesNoTemporary)
{
    const fs::path folder = Folder / u8"Выборки";
    fs::create_directories(folder);
    const std::string path = Utf8Text(folder / "a.pat");
    ASSERT_EQ(WriteTextFileAtomically(path, "old"), FileOk);
    ASSERT_EQ(WriteTextFileAtomically(path, "new\r\ntext"), FileOk);
    EXPECT_EQ(FileBytes(Utf8Path(path)), "new\r\ntext");
    // The distance between the two iterators counts the folder's entries: only a.pat may be there.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    std::string text;
    EXPECT_EQ(ReadTextFile(path, text), FileOk);
    EXPECT_EQ(text, "new\r\ntext");
}

TEST_F(TempFolder, FailedWritesKeepTheOldFile)
{
    const std::string path = (Folder / "keep.cfg").string();
    ASSERT_EQ(WriteTextFileAtomically(path, "before"), FileOk);
    EXPECT_EQ(WriteTextFileAtomically((Folder / "missing" / "x.cfg").string(), "x"), FileCannotOpen);
    EXPECT_EQ(WriteTextFileAtomically(Folder.string(), "x"),
              FileCannotOpen); // a folder where the file should be
    EXPECT_EQ(WriteTextFileAtomically((Folder / std::string(300, 'n')).string(), "x"), FilePathTooLong);
    if (TTempFolder::ReadOnlyFoldersRefuseWrites())
    {
        fs::permissions(Folder, fs::perms::owner_write, fs::perm_options::remove);
        EXPECT_EQ(WriteTextFileAtomically(path, "after"), FileCannotOpen);
        fs::permissions(Folder, fs::perms::owner_write, fs::perm_options::add);
    }
    EXPECT_EQ(FileBytes(path), "before");
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator()), 1);
}

TEST_F(TempFolder, ReadRefusesWhatIsNotARegularFile)
{
    std::string text = "unchanged";
    EXPECT_EQ(ReadTextFile((Folder / "none").string(), text), FileCannotOpen);
    EXPECT_EQ(ReadTextFile(Folder.string(), text), FileRefused);
    // This device supplies zeros without end, so reading it to its end would not finish.
    EXPECT_EQ(ReadTextFile("/dev/zero", text), FileRefused);
    EXPECT_EQ(ReadTextFile(std::string(300, 'p'), text), FilePathTooLong);
    EXPECT_EQ(text, "unchanged");
}
