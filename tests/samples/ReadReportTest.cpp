// The readers' reports of what a file held that they take in another form: the front ends show them.
#include "SamplesFixture.h"
#include "common/FileError.h"

namespace
{
using ReadReportTest = SamplesFixture;

// Bundles the three report fields so that one EXPECT_EQ checks them together and a mismatch prints
// all three.
struct TStop
{
    SettingsStop Stop;
    // Counts from 0 in the order Fx, Fz, My. It is 0 both for the first setting and when nothing
    // stopped the reader, so it means something only together with Stop.
    int Setting;
    std::uint64_t Line;
    bool operator==(const TStop&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TStop& s)
{
    return out << "(stop " << static_cast<int>(s.Stop) << ", setting " << s.Setting << ", line " << s.Line
               << ")";
}
} // namespace

TEST_F(ReadReportTest, SettingsReaderSaysWhereAndWhyItStopped)
{
    struct TCase
    {
        const char* What;
        std::string Text;
        TStop Expected;
    };
    const TCase cases[] = {
        {"the program's own file",
         "+Fx Mistake 10\r\n+Fz Mistake 5\r\n+My Mistake 0",
         {SettingsStop::None, 0, 0}},
        {"blanks, line feeds and a final line end",
         "+Fx  Mistake 10\n\n+Fz Mistake\t5\n+My Mistake 0\r\n",
         {SettingsStop::None, 0, 0}},
        {"a byte-order mark", "\xEF\xBB\xBF+Fx Mistake 10", {SettingsStop::ByteOrderMark, 0, 1}},
        {"a blank before the first line", " +Fx Mistake 10", {SettingsStop::LeadingSpace, 0, 1}},
        {"the lines in another order", "+Fz Mistake 5\r\n+Fx Mistake 10", {SettingsStop::WrongName, 0, 1}},
        {"a misspelt word", "+Fx Mistake 10\r\n+Fz Mistak 5", {SettingsStop::WrongName, 1, 2}},
        {"no number", "+Fx Mistake 10\r\n+Fz Mistake 5\r\n+My Mistake", {SettingsStop::NoNumber, 2, 3}},
        {"a number beyond 32 bits",
         "+Fx Mistake 10\r\n\r\n+Fz Mistake 4294967296",
         {SettingsStop::OutOfRange, 1, 3}},
        {"a fraction", "+Fx Mistake 10.5\r\n+Fz Mistake 5\r\n+My Mistake 0", {SettingsStop::Fraction, 0, 1}},
        {"a decimal comma on the last line",
         "+Fx Mistake 1\r\n+Fz Mistake 5\r\n+My Mistake 0,5",
         {SettingsStop::Fraction, 2, 3}},
        {"an empty file", "", {SettingsStop::Missing, 0, 1}},
        {"the last line missing", "+Fx Mistake 10\r\n+Fz Mistake 5", {SettingsStop::Missing, 2, 3}},
        {"the last line missing after a line end",
         "+Fx Mistake 10\r\n+Fz Mistake 5\r\n",
         {SettingsStop::Missing, 2, 3}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.What);
        // The report changes nothing of what is read.
        SensorErrorSettings plain, reported;
        // Both objects start from the same distinct nonzero values, so a setting that only one of
        // the two calls changes shows up in Format.
        plain.SetMistakes(1, 2, 3);
        reported.SetMistakes(1, 2, 3);
        plain.Parse(c.Text);
        TSettingsReadReport report;
        reported.Parse(c.Text, &report);
        // The outer parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((TStop{report.Stop, report.Setting, report.Line}), c.Expected);
        EXPECT_EQ(reported.Format(), plain.Format());
    }

    const std::string path = PathOf("part.cfg");
    WriteBytes(path, "+Fx Mistake 10.5");
    TSettingsReadReport report;
    // Stopping at a fraction is no refusal: the load still gives FileOk, and the 10 before the
    // point is kept.
    EXPECT_EQ(SensorErrors.LoadFromFile(path, report), FileOk);
    EXPECT_EQ(report.Stop, SettingsStop::Fraction);
    EXPECT_EQ(SensorErrors.FxMistake, 10u);
}

TEST_F(ReadReportTest, PatternReaderNamesTheLabelsThatAreNoClass)
{
    const std::string text = "8\r\n"
                             "1 0.5 0.1 0.1\r\n"
                             "257 0.1 0.2 0.3\r\n"
                             "4 0.1 0.2 0.3\r\n"
                             "128\t0.1\r\n0.2 0.3\r\n"
                             "5 1 1 1\r\n"
                             "4294967295 1 1 1\r\n"
                             "2147483648 1 1 1\r\n"
                             "9 1 1 1";
    std::vector<TPatternElem> plain, reported;
    ASSERT_EQ(TLearnPattern::Parse(text, plain), FileOk);
    TPatternReadReport report;
    ASSERT_EQ(TLearnPattern::Parse(text, reported, &report), FileOk);
    ASSERT_EQ(reported.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i)
        EXPECT_EQ(reported[i].Label, plain[i].Label) << i;
    EXPECT_EQ(report.OddLabels, 6u);
    struct TNote
    {
        std::uint64_t Line, Sample;
        std::uint32_t Given;
    };
    // The first five, in the file's order; a sample spread over lines is placed by its last number.
    const TNote expected[] = {{3, 2, 257}, {6, 4, 128}, {7, 5, 5}, {8, 6, 4294967295u}, {9, 7, 2147483648u}};
    // The sixth odd label, 9, is counted in OddLabels but gets no note. The size is asserted first
    // because the loop indexes Notes.
    ASSERT_EQ(report.Notes.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(report.Notes[i].Line, expected[i].Line);
        EXPECT_EQ(report.Notes[i].Sample, expected[i].Sample);
        EXPECT_EQ(report.Notes[i].Given, expected[i].Given);
    }

    // The file's reader gives the same report, and a file it refuses none.
    const std::string path = PathOf("odd.pat");
    WriteBytes(path, text);
    // The report still holds the six labels from Parse, so a load that added to it instead of
    // starting afresh would give 12.
    EXPECT_EQ(LearnPattern.LoadFromFile(path, report), FileOk);
    EXPECT_EQ(report.OddLabels, 6u);
    // Label 300 is met before the x causes the refusal, so this also shows that notes gathered
    // before a refusal are dropped, along with those of the previous load.
    WriteBytes(path, "2\r\n300 1 1 1\r\n1 x");
    EXPECT_EQ(LearnPattern.LoadFromFile(path, report), FileRefused);
    EXPECT_EQ(report.OddLabels, 0u);
    EXPECT_TRUE(report.Notes.empty());
}
