// The number conversions of <charconv> and their fallbacks for a library without them: the same bytes and
// values. The golden cases hold on every build; where the library has the standard functions, the fallbacks
// are also compared with them over many floats.
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <system_error>
#include <version>

#include "common/PortableChars.h"

namespace
{
using ToShortest = char* (*)(char*, char*, float);
using FromText = std::from_chars_result (*)(const char*, const char*, float&);

// Runs one conversion path and cuts the text at the end pointer it returns, so no terminator is
// needed. A null end becomes a marker that equals no golden text, so a conversion that fails shows
// up as a mismatch.
std::string Shortest(ToShortest convert, float value)
{
    char buffer[64];
    char* end = convert(buffer, buffer + sizeof buffer, value);
    return end ? std::string(buffer, end) : std::string("<does not fit>");
}

std::string Fixed(double value, int precision, bool fallback)
{
    // The longest golden text, DBL_MAX at precision 0, takes 309 digits, so 400 characters leave
    // room for it. A case with a much higher precision on such a value would need a larger buffer.
    char buffer[400];
    char* end = fallback
                    ? PortableChars::Fallback::ToCharsFixed(buffer, buffer + sizeof buffer, value, precision)
                    : PortableChars::ToCharsFixed(buffer, buffer + sizeof buffer, value, precision);
    return end ? std::string(buffer, end) : std::string("<does not fit>");
}

// The golden tables run through both entries of each array, so the function that callers use and
// the fallback are held to the same bytes and values on every build.
const ToShortest ShortestPaths[] = {PortableChars::ToCharsShortest, PortableChars::Fallback::ToCharsShortest};
const FromText ReadPaths[] = {PortableChars::FromChars, PortableChars::Fallback::FromChars};

struct ShortestCase
{
    float Value;
    const char* Text;
};

TEST(PortableCharsTest, ShortestTextOfGoldenFloats)
{
    // The shorter of the fixed and scientific forms wins, with at least two exponent digits
    // counted. 1e-5 takes 5 characters as "1e-05" but 7 as "0.00001", so it is scientific; 1.25e7
    // takes 8 both as "12500000" and as "1.25e+07", so it stays fixed.
    const ShortestCase cases[] = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {1.0f, "1"},
        {-2.5f, "-2.5"},
        {0.1f, "0.1"},
        {1e-5f, "1e-05"},     // scientific where it is shorter
        {1.5e-4f, "0.00015"}, // fixed on a tie of lengths
        {123456.0f, "123456"},
        {1e7f, "1e+07"},
        {1.25e10f, "1.25e+10"},
        {1.25e7f, "12500000"},       // fixed on a tie
        {188231824.0f, "188231824"}, // a whole number with all its digits, not "188231820"
        {3.4028235e38f, "3.4028235e+38"},
        {1.17549435e-38f, "1.1754944e-38"},
        {1e-45f, "1e-45"}, // the smallest denormal
        {16777216.0f, "16777216"},
        {0.3f, "0.3"},
        {2.0f / 3.0f, "0.6666667"},
        {-1.8503027f, "-1.8503027"},
        {9.999999e-4f, "0.0009999999"},
        {std::ldexp(1.0f, 90), "1.2379401e+27"}, // a power of two: the lower neighbour gap is half the upper
        {HUGE_VALF, "inf"},
        {-HUGE_VALF, "-inf"},
        {std::nanf(""), "nan"},
    };
    for (const ToShortest convert : ShortestPaths)
        for (const ShortestCase& c : cases)
            EXPECT_EQ(Shortest(convert, c.Value), c.Text) << "for " << c.Text;
}

TEST(PortableCharsTest, FixedTextOfGoldenDoubles)
{
    // Digits come from the exact binary value, which is why DBL_MAX is spelled out in full instead
    // of being padded with zeros after 17 digits. A negative value that rounds to zero keeps its
    // sign: -1e-7 at six decimals is "-0.000000".
    const struct
    {
        double Value;
        int Precision;
        const char* Text;
    } cases[] = {
        {0.0, 6, "0.000000"},
        {-0.0, 6, "-0.000000"},
        {0.1234565, 6, "0.123456"}, // the exact binary value lies below the half
        {0.5, 0, "0"},              // a half rounds to even
        {1.5, 0, "2"},
        {2.5e-7, 3, "0.000"},
        {-1e-7, 6, "-0.000000"},
        {1e21, 2, "1000000000000000000000.00"},
        {DBL_MAX, 0,
         "17976931348623157081452742373170435679807056752584499659891747680315726078002853876058955"
         "86327668781715404589535143824642343213268894641827684675467035375169860499105765512820762"
         "45490090389328944075868508455133942304583236903222948165808559332123348274797826204144723"
         "168738177180919299881250404026184124858368"},
        {HUGE_VAL, 6, "inf"},
        {-HUGE_VAL, 6, "-inf"},
    };
    for (const bool fallback : {false, true})
        for (const auto& c : cases)
            EXPECT_EQ(Fixed(c.Value, c.Precision, fallback), c.Text) << "for " << c.Text;
}

TEST(PortableCharsTest, ConversionsThatDoNotFitReturnNull)
{
    // Four characters are too few for each text tried here: "123.25" needs six and "12.50" needs
    // five. Both kinds of writer report that with a null end pointer, not with an error code as
    // std::to_chars does.
    char buffer[4];
    for (const ToShortest convert : ShortestPaths)
        EXPECT_EQ(convert(buffer, buffer + sizeof buffer, 123.25f), nullptr);
    EXPECT_EQ(PortableChars::ToCharsFixed(buffer, buffer + sizeof buffer, 12.5, 2), nullptr);
    EXPECT_EQ(PortableChars::Fallback::ToCharsFixed(buffer, buffer + sizeof buffer, 12.5, 2), nullptr);
}

struct ReadCase
{
    const char* Text;
    // A value-initialised std::errc, written std::errc() in the table, means success.
    std::errc Error;
    int Used; // characters taken
    float Value;
};

TEST(PortableCharsTest, ReadsTextsAsFromChars)
{
    // A failed read must leave the output variable alone. No case reads as -7, so finding it
    // afterwards proves that nothing was stored.
    constexpr float untouched = -7.0f;
    // Two kinds of failure differ in what they take: a number out of range is consumed whole, as
    // "1e39" with 4 characters, while text that is no number takes 0. "7e-46" is out of range
    // because it lies just below half the smallest denormal, about 7.006e-46, and so rounds to
    // zero.
    const ReadCase cases[] = {
        {"1.5", std::errc(), 3, 1.5f},
        {"-.5", std::errc(), 3, -0.5f},
        {"1.", std::errc(), 2, 1.0f},
        {"1E5", std::errc(), 3, 1e5f},
        {"00000.000001e5", std::errc(), 14, 0.1f},
        {"1e", std::errc(), 1, 1.0f}, // an exponent without digits is not part of the number
        {"1e+", std::errc(), 1, 1.0f},
        {"0x10", std::errc(), 1, 0.0f}, // no hexadecimal prefix
        {"-0", std::errc(), 2, -0.0f},
        {"1e-40", std::errc(), 5, 1e-40f}, // a denormal is in range
        {"1e-45", std::errc(), 5, 1e-45f},
        {"0e999999999999", std::errc(), 14, 0.0f},
        {"3.4028235e38", std::errc(), 12, 3.4028235e38f},
        {"3.4028236e38", std::errc::result_out_of_range, 12, untouched},
        {"1e39", std::errc::result_out_of_range, 4, untouched},
        {"1e-46", std::errc::result_out_of_range, 5, untouched}, // not zero, but rounds to zero
        {"7e-46", std::errc::result_out_of_range, 5, untouched},
        {"1e5000000000000000000000", std::errc::result_out_of_range, 24, untouched},
        {"inf", std::errc(), 3, HUGE_VALF},
        {"-Infinity", std::errc(), 9, -HUGE_VALF},
        {"infinityx", std::errc(), 8, HUGE_VALF},
        {"+1", std::errc::invalid_argument, 0, untouched},
        {" 1", std::errc::invalid_argument, 0, untouched},
        {".", std::errc::invalid_argument, 0, untouched},
        {"-", std::errc::invalid_argument, 0, untouched},
        {"", std::errc::invalid_argument, 0, untouched},
        {"e5", std::errc::invalid_argument, 0, untouched},
    };
    for (const FromText read : ReadPaths)
        for (const ReadCase& c : cases)
        {
            float value = untouched;
            const auto [end, error] = read(c.Text, c.Text + std::strlen(c.Text), value);
            EXPECT_EQ(error, c.Error) << c.Text;
            EXPECT_EQ(end - c.Text, c.Used) << c.Text;
            // Bits are compared because == holds between 0.0f and -0.0f and would miss a lost sign
            // in the "-0" case.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(value), std::bit_cast<std::uint32_t>(c.Value)) << c.Text;
        }
    // NaN texts are kept out of the table, whose bitwise comparison would also pin the sign and
    // payload; here any NaN will do. The end must still reach the terminator, so a suffix such as
    // "(12)" has to be consumed too.
    for (const char* nan : {"nan", "NaN", "nan(12)", "nan(x_1)"})
        for (const FromText read : ReadPaths)
        {
            float value = 0.0f;
            const auto [end, error] = read(nan, nan + std::strlen(nan), value);
            EXPECT_EQ(error, std::errc()) << nan;
            EXPECT_EQ(*end, '\0') << nan;
            EXPECT_TRUE(std::isnan(value)) << nan;
        }
}

#if defined(__cpp_lib_to_chars)
// Floats of every exponent with random fractions, and the powers of two and ten with their neighbours,
// where the shortest text is hardest to find.
std::vector<float> ManyFloats()
{
    std::vector<float> values;
    std::mt19937 random(2027);
    // The mask clears the sign bit, as the caller tries both signs of every magnitude. Exponent
    // bits are not filtered, so infinities and NaNs can turn up as well.
    for (int i = 0; i < 100000; ++i)
        values.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(random()) & 0x7FFFFFFFu));
    // From 2^-149, the smallest denormal, to 2^127, the largest finite power of two. The lower
    // neighbour of the first one is zero, which brings zero into the list.
    for (int power = -149; power <= 127; ++power)
    {
        const float two = std::ldexp(1.0f, power);
        values.insert(values.end(), {two, std::nextafter(two, 0.0f), std::nextafter(two, HUGE_VALF)});
    }
    // 1e-45 still rounds to the smallest denormal and 1e38 is the last power of ten below FLT_MAX,
    // so no entry overflows.
    for (int power = -45; power <= 38; ++power)
    {
        const float ten = std::strtof(("1e" + std::to_string(power)).c_str(), nullptr);
        values.insert(values.end(), {ten, std::nextafter(ten, 0.0f), std::nextafter(ten, HUGE_VALF)});
    }
    return values;
}
#endif

TEST(PortableCharsTest, FallbacksGiveTheStandardBytes)
{
#if !defined(__cpp_lib_to_chars)
    // Without the standard functions there is no reference, so the test is reported as skipped,
    // not as passed.
    GTEST_SKIP()
        << "this C++ library has no floating-point <charconv> to compare with; the golden cases stand";
#else
    for (const float magnitude : ManyFloats())
        for (const float value : {magnitude, -magnitude})
        {
            char expected[64];
            // std::to_chars writes no terminator, so the expected text ends at standard.ptr.
            const auto standard = std::to_chars(expected, expected + sizeof expected, value);
            // ASSERT ends the test at the first difference; with over 200000 values, a broken
            // fallback would otherwise flood the output.
            ASSERT_EQ(Shortest(PortableChars::Fallback::ToCharsShortest, value),
                      std::string(expected, standard.ptr))
                << "for the float with bits " << std::bit_cast<std::uint32_t>(value);
            const std::string text(expected, standard.ptr);
            float read = 0.0f, readBack = 0.0f;
            // Both readers get the same standard text and must stop at the same place with the
            // same bits.
            const auto fromStandard = std::from_chars(text.data(), text.data() + text.size(), read);
            const auto fromFallback =
                PortableChars::Fallback::FromChars(text.data(), text.data() + text.size(), readBack);
            ASSERT_EQ(fromFallback.ptr, fromStandard.ptr) << text;
            ASSERT_EQ(std::bit_cast<std::uint32_t>(readBack), std::bit_cast<std::uint32_t>(read)) << text;
            // The float widens to double exactly, so both calls round the same number: to a whole,
            // to six decimals and to nine.
            for (const int precision : {0, 6, 9})
                ASSERT_EQ(Fixed(value, precision, true), Fixed(value, precision, false)) << text;
        }
#endif
}
} // namespace
