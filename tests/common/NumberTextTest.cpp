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

#include "common/TextFile.h"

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
    const Case cases[] = {
        {"1e", 1.0f, "e"}, {"2.5e+", 2.5f, "e+"}, {"3,25", 3.0f, ",25"}, {"-4.5x", -4.5f, "x"}};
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
