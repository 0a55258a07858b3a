// A pattern file read from the disk in blocks gives exactly what the same text gives in memory: the same
// samples bit for bit, or the same refusal at the same line and column, wherever the blocks end.
#include <bit>
#include <gtest/gtest.h>
#include <random>

#include "SamplesFixture.h"
#include "common/FileError.h"
#include "common/TextFile.h"
#include "samples/LearnPattern.h"

namespace
{
// White space of every kind, sometimes in runs long enough to cross a block.
std::string Blanks(std::mt19937& random)
{
    static const char* const kinds[] = {" ", "\t", "\r\n", "\n", "  \r\n", "\v\f "};
    std::string blanks = kinds[random() % 6];
    if (random() % 2000 == 0)
        blanks.append(70000 + random() % 300000, random() % 2 ? ' ' : '\n');
    return blanks;
}

// A number in one of the forms a reader takes, sometimes hundreds of digits long.
std::string Number(std::mt19937& random)
{
    char text[64];
    switch (random() % 8)
    {
    case 0: {
        std::string longOne = random() % 2 ? "-0." : "0.";
        longOne.append(200 + random() % 400, '0');
        longOne += std::to_string(random() % 1000);
        return longOne;
    }
    case 1:
        std::snprintf(text, sizeof text, "%.3e", static_cast<double>(random() % 100000) / 7.0);
        return text;
    default:
        std::snprintf(text, sizeof text, "%f", (static_cast<double>(random() % 4000000) - 2000000.0) / 1e5);
        return text;
    }
}

std::string RandomSet(std::mt19937& random, std::uint32_t count)
{
    std::string text = std::to_string(count);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        text += Blanks(random);
        text += std::to_string(random() % 6);
        for (int k = 0; k < 3; ++k)
            text += Blanks(random) + Number(random);
    }
    return text;
}

void ExpectSameAsInMemory(const std::string& text, int fileResult, const TLearnPattern& pattern,
                          const TFileError& fileError)
{
    std::vector<TPatternElem> samples;
    const int textResult = TLearnPattern::Parse(text, samples);
    ASSERT_EQ(fileResult, textResult);
    if (textResult != FileOk)
    {
        const TFileError& textError = LastFileError();
        EXPECT_EQ(fileError.Problem, textError.Problem);
        EXPECT_EQ(fileError.Line, textError.Line);
        EXPECT_EQ(fileError.Column, textError.Column);
        EXPECT_EQ(fileError.Expected, textError.Expected);
        return;
    }
    ASSERT_EQ(pattern.Samples().size(), samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        const TPatternElem& a = pattern.Samples()[i];
        const TPatternElem& b = samples[i];
        ASSERT_EQ(a.Label, b.Label) << "sample " << i;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(a.Reading.Fx), std::bit_cast<std::uint32_t>(b.Reading.Fx))
            << i;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(a.Reading.Fz), std::bit_cast<std::uint32_t>(b.Reading.Fz))
            << i;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(a.Reading.My), std::bit_cast<std::uint32_t>(b.Reading.My))
            << i;
    }
}
} // namespace

using PatternStreamingTest = SamplesFixture;

TEST_F(PatternStreamingTest, BlocksReadAsTheWholeText)
{
    std::mt19937 random(4242);
    for (int round = 0; round < 4; ++round)
    {
        SCOPED_TRACE(round);
        std::string text = RandomSet(random, static_cast<std::uint32_t>(4000 + random() % 4000));
        // Half the rounds spoil one late sample, so that the refusal comes from a later block.
        if (round % 2 == 1)
        {
            const std::size_t at = text.size() - text.size() / (3 + round);
            const char* spoilers[] = {",5", "1e39"};
            const std::size_t blank = text.find(' ', at);
            if (blank != std::string::npos)
                text.insert(blank + 1, std::string(spoilers[round / 2]) + " ");
        }
        const std::string path = PathOf("stream.pat");
        WriteBytes(path, text);
        TLearnPattern pattern;
        const int result = pattern.LoadFromFile(path);
        const TFileError error = LastFileError();
        EXPECT_EQ(result == FileOk, round % 2 == 0);
        ExpectSameAsInMemory(text, result, pattern, error);
    }
}
