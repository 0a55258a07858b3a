// The numbers of our files: the reader rounds every decimal as strtof does, and the "%f" writer gives the
// bytes of printf's "%f" for every float.
#include <bit>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "common/FileError.h"
#include "common/NumberText.h"
#include "common/TextScanner.h"

namespace
{
std::uint32_t Bits(float value)
{
    return std::bit_cast<std::uint32_t>(value);
}

// What the scanner reads from text, compared bit for bit with strtof over the whole text.
void ExpectReadAsStrtof(const std::string& text)
{
    std::setlocale(LC_NUMERIC, "C");
    char* end = nullptr;
    const float expected = std::strtof(text.c_str(), &end);
    ASSERT_EQ(*end, '\0') << "not a whole number for strtof: " << text;
    TTextScanner scanner(text);
    float read = 12345.0f;
    ASSERT_TRUE(scanner.ReadFloat(read)) << text;
    EXPECT_TRUE(scanner.AtEnd()) << text;
    EXPECT_EQ(Bits(read), Bits(expected)) << text << ": read " << read << ", strtof " << expected;
}

std::string Digits(std::mt19937_64& random, std::size_t count)
{
    std::string digits;
    for (std::size_t i = 0; i < count; ++i)
        digits += static_cast<char>('0' + random() % 10);
    return digits;
}

// prefix, count copies of c, then suffix.
std::string Repeated(std::string_view prefix, std::size_t count, char c, std::string_view suffix)
{
    std::string text(prefix);
    text.append(count, c);
    text.append(suffix);
    return text;
}

// The shortest decimal of a double that lies exactly halfway between two neighbouring floats, and the
// decimals one step beside it, which a reader going through double would round twice.
std::string Exact(double value)
{
    char text[128];
    std::snprintf(text, sizeof text, "%.60e", value);
    return text;
}
} // namespace

TEST(NumberTextTest, DecimalsReadAsStrtofReadsThem)
{
    std::vector<std::string> cases = {
        "0",
        "-0",
        "+0.0",
        ".5",
        "5.",
        "-.25e1",
        "1e-400",
        "-1e-400",
        "1e39",
        "-1e39",
        "3.4028235e38",
        "3.40282356779733661637539395458142568448e38", // just below the halfway point to the overflow
        "3.40282356779733661637539395458142568449e38", // at it: infinity
        "1.17549435e-38",
        "1.1754942e-38",
        "1.401298464324817070923729583289916131280e-45",
        "7.006492321624085354618647916449580656401e-46", // half the smallest denormal: rounds to even, zero
        "7.006492321624085354618647916449580656402e-46", // just above it: the smallest denormal
        Repeated("0.", 330, '0', "1"),
        Repeated("-0.", 330, '0', "1"),
        Repeated("1", 400, '0', ""),
        Repeated("0.", 40, '0', "14"),
        Repeated("", 500, '0', "1.5"),
        "123456789012345678901234567890",
        "16777217",
        "16777216.5",
        "0.1",
        "0.123456",
        "-12.345678",
        "9.999999e-7",
        "1e-45",
        "1.5e-45",
        "2.5e-45",
        "1E+10",
        "1e0000000000000000000000000000000001",
        "1e-99999999999999999999",
        "1e99999999999999999999",
        "0e99999999999999999999"};
    std::mt19937_64 random(20261216);
    // Halfway points between neighbouring floats, and their neighbours in double: every one of them rounds
    // differently from a conversion that goes through double first.
    for (int i = 0; i < 2000; ++i)
    {
        const float low = std::bit_cast<float>(static_cast<std::uint32_t>(random() % 0x7F7FFFFF));
        const double middle =
            (static_cast<double>(low) + static_cast<double>(std::nextafter(low, INFINITY))) / 2;
        cases.push_back(Exact(middle));
        cases.push_back(Exact(std::nextafter(middle, 0.0)));
        cases.push_back(Exact(std::nextafter(middle, INFINITY)));
    }
    // Long random decimals with the point anywhere and exponents across the float range and beyond.
    for (int i = 0; i < 20000; ++i)
    {
        std::string text = random() % 2 ? "-" : "";
        const std::size_t length = 1 + random() % 60;
        std::string digits = Digits(random, length);
        const std::size_t point = random() % (length + 1);
        text.append(digits, 0, point);
        text += '.';
        text.append(digits, point);
        if (random() % 2)
        {
            text += 'e';
            text += std::to_string(static_cast<int>(random() % 120) - 70);
        }
        cases.push_back(text);
    }
    // The decimals that our own writer makes, with six decimals.
    for (int i = 0; i < 20000; ++i)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%.6f",
                      static_cast<double>(static_cast<std::int64_t>(random() % 40000000001) - 20000000000) /
                          1e6);
        cases.push_back(text);
    }
    for (const std::string& text : cases)
        ExpectReadAsStrtof(text);
}

TEST(NumberTextTest, ReadingStopsWhereStrtofWould)
{
    struct Case
    {
        const char* text;
        float value;
        const char* rest;
    };
    // The writer's short forms with something after them end where a longer number would have ended too.
    const Case cases[] = {{"1e", 1.0f, "e"},
                          {"2.5e+", 2.5f, "e+"},
                          {"3,25", 3.0f, ",25"},
                          {"-4.5x", -4.5f, "x"},
                          {"1.234567e ", 1.234567f, "e "},
                          {"-12.345678E+ ", -12.345678f, "E+ "},
                          {"1.234567.5 ", 1.234567f, ".5 "},
                          {"1.2345678 ", 1.2345678f, " "},
                          {"12.3456789 ", 12.3456789f, " "},
                          {"1.23456x ", 1.23456f, "x "},
                          {"1.234567x ", 1.234567f, "x "},
                          {"+1.000000, ", 1.0f, ", "}};
    for (const Case& c : cases)
    {
        TTextScanner scanner(c.text);
        float value = 0.0f;
        ASSERT_TRUE(scanner.ReadFloat(value)) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_TRUE(scanner.Literal(std::string_view(c.rest))) << c.text;
    }
    for (const char* text : {"", ".", "-", "+.", "e5", "inf", "nan", "0x1p3"})
    {
        TTextScanner scanner(text);
        float value = 7.0f;
        if (std::string_view(text) == "0x1p3")
        {
            // The hexadecimal form is not a decimal: only its leading 0 is a number of ours.
            ASSERT_TRUE(scanner.ReadFloat(value));
            EXPECT_EQ(value, 0.0f);
            continue;
        }
        EXPECT_FALSE(scanner.ReadFloat(value)) << text;
        EXPECT_EQ(value, 7.0f) << text;
    }
}

// Numbers of the writer's forms and others, one after another in one text, each read as strtof reads it:
// the short forms "d.dddddd" and "dd.dddddd" take their own way wherever something follows them.
TEST(NumberTextTest, NumbersInARowReadAsStrtofReadsThem)
{
    std::setlocale(LC_NUMERIC, "C");
    std::vector<std::string> tokens = {"0.000000",  "-0.000000",  "+1.500000",  "16.777216", "16.777217",
                                       "99.999999", "-99.999999", "100.000000", "09.999999", "0.0000001",
                                       "1.00000",   "-.500000",   "5.",         "7"};
    std::mt19937_64 random(20261217);
    for (int i = 0; i < 60000; ++i)
    {
        // Mostly one or two digits before the point, now and then up to six.
        const std::uint64_t range = i % 5 == 0 ? 1'000'000'000'000 : 100'000'000;
        const auto millionths = static_cast<std::int64_t>(random() % range) * (random() % 2 ? 1 : -1);
        char text[64];
        std::snprintf(text, sizeof text, "%.6f", static_cast<double>(millionths) / 1e6);
        tokens.push_back(text);
    }
    const char* const blanks[] = {" ", "\r\n", "\t", "  "};
    std::string text;
    for (const std::string& token : tokens)
        text += token + blanks[random() % 4];
    TTextScanner scanner(text);
    for (const std::string& token : tokens)
    {
        float read = 12345.0f;
        ASSERT_TRUE(scanner.ReadFloat(read)) << token;
        const float expected = std::strtof(token.c_str(), nullptr);
        ASSERT_EQ(Bits(read), Bits(expected)) << token << ": read " << read << ", strtof " << expected;
    }
    scanner.SkipSpace();
    EXPECT_TRUE(scanner.AtEnd());
}

// A record in the writer's short form is read at once, with the numbers, position, line and column that
// reading it number by number gives; any other text is left where it was, for that way.
TEST(NumberTextTest, ShortRecordsReadAsNumberByNumber)
{
    struct Case
    {
        const char* text;
        bool isShort;
    };
    const Case cases[] = {
        {"3 0.228889 -0.392000 -0.080000\r\n", true},
        {"\r\n4 0.561111 1.000000 1.000000 x", true},
        {"\r\n\r\n  0 -12.500000 99.999999\t-0.000000\r\n", true},
        {"123456789 1.000000 -2.000000 +3.000000 ", true},
        {"1234567890 1.000000 2.000000 3.000000 ", false}, // ten digits, beyond the short label
        {"+3 1.000000 2.000000 3.000000 ", false},
        {"3 0.5 2.000000 3.000000 ", false},
        {"3 1.000000 2.000000 3.000000", false}, // the last number reaches the end of the text
        {"3 1.000000 2.000000 3.000000e1 ", false},
        {"3 1.000000 2.000000 123.000000 ", false},
        {"3 1.000000 2.000000 x ", false},
        {"x 1.000000 2.000000 3.000000 ", false},
        {"3 1.000000,2.000000 3.000000 ", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        TTextScanner quick(c.text), slow(c.text);
        std::uint32_t label = 7, slowLabel = 7;
        float values[3] = {}, slowValues[3] = {};
        ASSERT_EQ(quick.ReadShortRecord(label, values, 3), c.isShort);
        if (!c.isShort)
        {
            EXPECT_EQ(quick.GetPosition(), 0u);
            continue;
        }
        ASSERT_TRUE(slow.ReadUnsigned(slowLabel));
        for (float& value : slowValues)
            ASSERT_TRUE(slow.ReadFloat(value));
        EXPECT_EQ(label, slowLabel);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Bits(values[i]), Bits(slowValues[i])) << i;
        EXPECT_EQ(quick.GetPosition(), slow.GetPosition());
        // The place of the last number, and of what comes after the record, as a refusal reports them.
        quick.RefuseNumber(FileProblem::ValueOutOfRange, FileExpectation::Reading);
        const TFileError quickNumber = LastFileError();
        slow.RefuseNumber(FileProblem::ValueOutOfRange, FileExpectation::Reading);
        EXPECT_EQ(quickNumber.Line, LastFileError().Line);
        EXPECT_EQ(quickNumber.Column, LastFileError().Column);
        quick.Refuse(FileExpectation::Label);
        const TFileError quickNext = LastFileError();
        slow.Refuse(FileExpectation::Label);
        EXPECT_EQ(quickNext.Line, LastFileError().Line);
        EXPECT_EQ(quickNext.Column, LastFileError().Column);
    }
}

TEST(NumberTextTest, FixedWriterGivesPrintfBytesForEveryKindOfFloat)
{
    std::setlocale(LC_NUMERIC, "C");
    std::vector<float> values = {0.0f,          -0.0f,      FLT_MIN,     -FLT_MIN,  FLT_TRUE_MIN,
                                 -FLT_TRUE_MIN, FLT_MAX,    -FLT_MAX,    0.5e-6f,   1.5e-6f,
                                 2.5e-6f,       0.0000005f, 0.761594f,   1e10f,     9.2233720e18f,
                                 1.8446744e19f, 3e38f,      16777216.0f, 8388608.5f};
    std::mt19937_64 random(77);
    for (int i = 0; i < 300000; ++i)
    {
        // Any bit pattern of a finite float, then values around the six-decimal rounding boundaries.
        const auto bits = static_cast<std::uint32_t>(random());
        const float any = std::bit_cast<float>(bits);
        if (std::isfinite(any))
            values.push_back(any);
        const double boundary =
            (static_cast<double>(static_cast<std::int64_t>(random() % 200000001) - 100000000) + 0.5) / 1e6;
        const float near = static_cast<float>(boundary);
        values.push_back(near);
        values.push_back(std::nextafter(near, INFINITY));
        values.push_back(std::nextafter(near, -INFINITY));
        values.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(random() % 0x800000))); // denormal
    }
    for (const float value : values)
    {
        std::string text;
        AppendFixed(text, value);
        char printed[400];
        std::snprintf(printed, sizeof printed, "%f", static_cast<double>(value));
        ASSERT_EQ(text, printed) << "bits " << std::hex << Bits(value);
    }
}
