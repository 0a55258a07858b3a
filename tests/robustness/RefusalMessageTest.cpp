// A refused file says where and why: the line and column of the first thing that is wrong, the problem
// there, and what the reader expected.
#include <gtest/gtest.h>

#include "HostileFiles.h"
#include "common/FileError.h"
#include "common/TextFile.h"
#include "net/NetBP.h"
#include "samples/LearnPattern.h"

namespace
{
// One crafted text and the refusal it must cause; the pattern and the network test both fill
// tables of these.
struct Case
{
    const char* name;
    std::string text;
    FileProblem problem;
    // Line and column count from 1, so an empty text fails at 1, 1; a text cut short is reported
    // one column past its last character.
    std::uint64_t line;
    std::uint64_t column;
    FileExpectation expected;
};

// The load runs while the arguments are evaluated, so LastFileError() here still describes that
// load; another load in between could replace it. The checks are non-fatal, and the name tells
// which case of the table failed.
void ExpectRefusal(const Case& c, int result)
{
    EXPECT_EQ(result, FileRefused) << c.name;
    const TFileError& error = LastFileError();
    EXPECT_EQ(error.Problem, c.problem) << c.name;
    EXPECT_EQ(error.Line, c.line) << c.name;
    EXPECT_EQ(error.Column, c.column) << c.name;
    EXPECT_EQ(error.Expected, c.expected) << c.name;
}

// A network of two inputs and one neuron with two weights, line by line.
const std::string SmallNet =
    "2\r\n+\r\n2\r\n|\r\n0\r\n|+\r\n0.0\r\n||\r\n0.0\r\n||\r\n0.0\r\n|+\r\n|+\r\n0.0\r\n||"
    "\r\n0.0\r\n||\r\n0.0\r\n|+\r\n+\r\n+\r\n1\r\n|\r\n2\r\n|+\r\n0.5\r\n||\r\n0.5\r\n||\r\n0."
    "0\r\n||\r\n0.25\r\n||\r\n-0.25\r\n|+\r\n+";

// Changes only the first occurrence, in a copy. The searched text must occur: otherwise find gives
// npos and replace throws std::out_of_range.
std::string Replaced(std::string text, std::string_view from, std::string_view to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}
} // namespace

using RefusalMessageTest = THostileFileTest;

TEST_F(RefusalMessageTest, PatternFilesNameLineColumnAndExpectation)
{
    // The byte-order mark stands in a literal of its own because a hex escape takes in every hex
    // digit after it, and would swallow the count 1. In "2 0,5 0 0" the comma is the fourth
    // character, hence column 4; "1 0.5 0.5" has nine characters, so its missing reading is
    // reported at column 10.
    const Case cases[] = {
        {"a byte-order mark",
         "\xEF\xBB\xBF"
         "1\r\n1 0 0 0",
         FileProblem::ByteOrderMark, 1, 1, FileExpectation::SampleCount},
        {"a decimal comma", "2\r\n1 0.5 0.25 0\r\n2 0,5 0 0", FileProblem::CommaForPoint, 3, 4,
         FileExpectation::Reading},
        {"a count larger than the lines that follow", "3\r\n1 0 0 0\r\n2 0 0 0", FileProblem::CountTooLarge,
         1, 1, FileExpectation::Nothing},
        {"a reading beyond the float range", "1\r\n1 0 1e39 0", FileProblem::ValueOutOfRange, 2, 5,
         FileExpectation::Reading},
        {"a label beyond 32 bits", "1\r\n4294967296 0 0 0", FileProblem::ValueOutOfRange, 2, 1,
         FileExpectation::Label},
        {"a sample cut short", "1\r\n1 0.5 0.5", FileProblem::Truncated, 2, 10, FileExpectation::Reading},
        {"a letter for a number", "1\r\n1 0 x 0", FileProblem::Unexpected, 2, 5, FileExpectation::Reading},
        {"an empty file", "", FileProblem::Truncated, 1, 1, FileExpectation::SampleCount},
    };
    for (const Case& c : cases)
    {
        TLearnPattern pattern;
        ExpectRefusal(c, pattern.LoadFromFile(Put("bad.pat", c.text)));
    }
    // The count that is too large says how many samples there are.
    TLearnPattern pattern;
    // Loaded again because Case has no fields for the two amounts: 3 is the count in the file, 2
    // the samples found.
    ASSERT_EQ(pattern.LoadFromFile(Put("short.pat", "3\r\n1 0 0 0\r\n2 0 0 0")), FileRefused);
    EXPECT_EQ(LastFileError().Amount, 3u);
    EXPECT_EQ(LastFileError().Found, 2u);
}

TEST_F(RefusalMessageTest, NetworkFilesNameLineColumnAndExpectation)
{
    NetBP good;
    // The unchanged text must load first, so that each case below fails through its own edit.
    ASSERT_EQ(good.ReadFromFile(Put("good.img", SmallNet)), FileOk);
    const std::size_t lastLayer = SmallNet.rfind("|+\r\n0.5");
    const Case cases[] = {
        {"a byte-order mark", "\xEF\xBB\xBF" + SmallNet, FileProblem::ByteOrderMark, 1, 1,
         FileExpectation::LayerCount},
        {"a truncated layer", SmallNet.substr(0, lastLayer + 20), FileProblem::Truncated, 29, 3,
         FileExpectation::Value},
        {"a decimal comma", SmallNet.substr(0, lastLayer) + "|+\r\n0,5" + SmallNet.substr(lastLayer + 7),
         FileProblem::CommaForPoint, 26, 2, FileExpectation::ValueMarker},
        {"a value beyond the float range",
         SmallNet.substr(0, lastLayer) + "|+\r\n5e38" + SmallNet.substr(lastLayer + 7),
         FileProblem::ValueOutOfRange, 26, 1, FileExpectation::Value},
        {"inputs that differ from the neurons before", Replaced(SmallNet, "1\r\n|\r\n2", "1\r\n|\r\n3"),
         FileProblem::InconsistentCount, 24, 1, FileExpectation::InputCount},
        {"text after the last layer", SmallNet + "\r\n+", FileProblem::Unexpected, 37, 1,
         FileExpectation::EndOfText},
        {"more neurons than the text can hold", "1\r\n+\r\n99999\r\n|\r\n0\r\n", FileProblem::CountTooLarge,
         3, 1, FileExpectation::NeuronCount},
    };
    for (const Case& c : cases)
    {
        NetBP net;
        ExpectRefusal(c, net.ReadFromFile(Put("bad.img", c.text)));
    }
}
