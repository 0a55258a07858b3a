#include "common/NumberText.h"

#include <charconv>
#include <cstring>

#include "common/PortableChars.h"

void AppendUnsigned(std::string& text, std::uint64_t value)
{
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    text.append(buffer, end);
}

void AppendFixed(std::string& text, double value)
{
    // Large enough for the 309 integer digits of the largest double and the six decimals.
    char buffer[400];
    text.append(buffer, PortableChars::ToCharsFixed(buffer, buffer + sizeof buffer, value, 6));
}

namespace
{
// "00" to "99", for writing two digits at a time.
constexpr char DigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";
} // namespace

char* WriteFixed(char* out, float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const std::uint32_t exponent = (bits >> 23) & 0xFF;
    const std::uint64_t fraction = bits & 0x7FFFFF;
    // value = mantissa * 2^power exactly, with a mantissa below 2^24.
    const std::uint64_t mantissa = exponent == 0 ? fraction : fraction | (std::uint64_t(1) << 23);
    const int power = exponent == 0 ? -149 : static_cast<int>(exponent) - 150;
    // Infinities, NaNs and values of 2^63 and more are rare enough for the general conversion.
    if (exponent == 0xFF || power > 39)
    {
        return PortableChars::ToCharsFixed(out, out + FixedTextSize, static_cast<double>(value), 6);
    }
    // The sign as a count of characters: the signs of weights and readings follow no pattern, and a
    // branch on them would be mispredicted half the time.
    *out = '-';
    out += bits >> 31;
    std::uint64_t whole = 0;
    std::uint32_t decimals = 0;
    if (power >= 0)
        whole = mantissa << power; // an integer: the decimals are zeros
    else
    {
        // The value in millionths, rounded half to even from its exact binary value, as printf rounds.
        // A million times the mantissa stays below 2^44, so beyond a shift of 44 it is below one half.
        const unsigned shift = static_cast<unsigned>(-power);
        std::uint64_t millionths = 0;
        if (shift <= 44)
        {
            const std::uint64_t scaled = mantissa * 1'000'000u;
            const std::uint64_t half = std::uint64_t(1) << (shift - 1);
            const std::uint64_t rest = scaled & ((half << 1) - 1);
            millionths = scaled >> shift;
            // Up beyond one half, and at one half to even, without a branch on the digits.
            millionths += static_cast<std::uint64_t>(rest > half) | ((rest == half) & (millionths & 1));
        }
        whole = millionths / 1'000'000u;
        decimals = static_cast<std::uint32_t>(millionths % 1'000'000u);
    }
    if (whole < 10)
        *out++ = static_cast<char>('0' + whole);
    else
        out = std::to_chars(out, out + 24, whole).ptr;
    *out++ = '.';
    const std::uint32_t high = decimals / 10000, middle = decimals / 100 % 100, low = decimals % 100;
    std::memcpy(out, DigitPairs + 2 * high, 2);
    std::memcpy(out + 2, DigitPairs + 2 * middle, 2);
    std::memcpy(out + 4, DigitPairs + 2 * low, 2);
    return out + 6;
}

void AppendFixed(std::string& text, float value)
{
    char buffer[FixedTextSize];
    text.append(buffer, WriteFixed(buffer, value));
}
