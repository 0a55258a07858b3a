#include "common/PortableChars.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <version>

namespace PortableChars
{
#if defined(__cpp_lib_to_chars)
char* ToCharsFixed(char* first, char* last, double value, int precision)
{
    const auto [end, error] = std::to_chars(first, last, value, std::chars_format::fixed, precision);
    return error == std::errc() ? end : nullptr;
}

char* ToCharsShortest(char* first, char* last, float value)
{
    const auto [end, error] = std::to_chars(first, last, value);
    return error == std::errc() ? end : nullptr;
}

std::from_chars_result FromChars(const char* first, const char* last, float& value)
{
    return std::from_chars(first, last, value);
}
#else
char* ToCharsFixed(char* first, char* last, double value, int precision)
{
    return Fallback::ToCharsFixed(first, last, value, precision);
}

char* ToCharsShortest(char* first, char* last, float value)
{
    return Fallback::ToCharsShortest(first, last, value);
}

std::from_chars_result FromChars(const char* first, const char* last, float& value)
{
    return Fallback::FromChars(first, last, value);
}
#endif

namespace
{
// Copies text to [first, last): the end, or nullptr when it does not fit.
char* Put(char* first, char* last, const char* text, std::size_t size)
{
    if (static_cast<std::size_t>(last - first) < size)
        return nullptr;
    std::memcpy(first, text, size);
    return first + size;
}

// The C library's printf and strtof convert exactly and round to nearest, as <charconv> does; the C
// locale is the only one this program ever sets, so they write and read a point.
std::string Printed(const char* format, int precision, double value)
{
    const int size = std::snprintf(nullptr, 0, format, precision, value);
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, precision, value);
    text.pop_back();
    return text;
}

bool ReadsBackAs(const std::string& text, float value)
{
    return std::strtof(text.c_str(), nullptr) == value;
}

// The text "%.*e" gives with its last digit one unit up (step +1) or down (step -1): "9.99e+02" and +1
// give "1.00e+03", "1.00e+03" and -1 give "9.99e+02". The value is positive.
std::string StepLastDigit(const std::string& scientific, int step)
{
    const std::size_t e = scientific.find('e');
    std::string digits;
    for (std::size_t i = 0; i < e; ++i)
        if (scientific[i] != '.')
            digits += scientific[i];
    int exponent = std::atoi(scientific.c_str() + e + 1);
    std::size_t i = digits.size();
    while (i-- > 0)
    {
        const int digit = digits[i] - '0' + step;
        if (digit >= 0 && digit <= 9)
        {
            digits[i] = static_cast<char>('0' + digit);
            break;
        }
        digits[i] = step > 0 ? '0' : '9';
    }
    if (step > 0 && digits[0] == '0') // carried past the first digit: the next power of ten
    {
        digits[0] = '1';
        ++exponent;
    }
    else if (step < 0 && digits[0] == '0') // below a power of ten, where the digits are ten times finer
    {
        digits.assign(digits.size(), '9');
        --exponent;
    }
    // Appended piece by piece: GCC 12 warns of a false overlap in "." + a temporary string.
    std::string text(1, digits[0]);
    if (digits.size() > 1)
        text.append(1, '.').append(digits, 1);
    return text.append(1, 'e').append(std::to_string(exponent));
}
} // namespace

namespace Fallback
{
char* ToCharsFixed(char* first, char* last, double value, int precision)
{
    // Not-a-number and the infinities as <charconv> writes them, with their sign: C libraries differ there
    // (one writes a negative not-a-number as "nan").
    if (std::isnan(value) || std::isinf(value))
    {
        const std::string text =
            std::string(std::signbit(value) ? "-" : "") + (std::isnan(value) ? "nan" : "inf");
        return Put(first, last, text.data(), text.size());
    }
    const std::string text = Printed("%.*f", precision, value);
    return Put(first, last, text.data(), text.size());
}

char* ToCharsShortest(char* first, char* last, float value)
{
    const bool negative = std::signbit(value);
    std::string text = negative ? "-" : "";
    if (std::isnan(value) || std::isinf(value))
    {
        text += std::isnan(value) ? "nan" : "inf";
        return Put(first, last, text.data(), text.size());
    }
    if (value == 0.0f)
    {
        text += "0";
        return Put(first, last, text.data(), text.size());
    }
    const float magnitude = std::fabs(value);
    // The fewest significant digits that read back as the value; of those, the text nearest to it. The
    // correctly rounded text is the nearest; where it does not read back, only a neighbour in the last digit
    // can, at a power of two, whose lower gap is half the upper one.
    std::string scientific;
    for (int precision = 0; precision < 9 && scientific.empty(); ++precision)
    {
        const std::string nearest = Printed("%.*e", precision, magnitude);
        if (ReadsBackAs(nearest, magnitude))
            scientific = nearest;
        else
            for (const int step : {-1, 1})
            {
                const std::string neighbour = StepLastDigit(nearest, step);
                if (ReadsBackAs(neighbour, magnitude))
                    scientific = neighbour;
            }
    }
    // The digits without the point, and the decimal exponent of the first one.
    const std::size_t e = scientific.find('e');
    std::string digits;
    for (std::size_t i = 0; i < e; ++i)
        if (scientific[i] != '.')
            digits += scientific[i];
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    const int count = static_cast<int>(digits.size());

    std::string fixed;
    if (exponent >= count - 1) // a whole number: written with all its exact digits, as <charconv> does
        fixed = Printed("%.*f", 0, magnitude);
    else if (exponent >= 0)
        fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                digits.substr(static_cast<std::size_t>(exponent + 1));
    else
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;

    const int absolute = exponent < 0 ? -exponent : exponent;
    std::string power = absolute < 10 ? std::string(1, '0') : std::string();
    power.append(std::to_string(absolute));
    std::string exponential = digits.substr(0, 1);
    if (count > 1)
        exponential.append(1, '.').append(digits, 1);
    exponential.append(exponent < 0 ? "e-" : "e+").append(power);

    text += fixed.size() <= exponential.size() ? fixed : exponential;
    return Put(first, last, text.data(), text.size());
}

std::from_chars_result FromChars(const char* first, const char* last, float& value)
{
    // The pattern of std::from_chars: an optional minus, then "inf", "infinity", "nan", "nan(chars)" in
    // any case, or digits with an optional point and an optional exponent; no blanks, plus or hex prefix.
    const char* p = first;
    if (p < last && *p == '-')
        ++p;
    const auto matchesWord = [&](const char* word) {
        const std::size_t size = std::strlen(word);
        if (static_cast<std::size_t>(last - p) < size)
            return false;
        for (std::size_t i = 0; i < size; ++i)
            if ((p[i] | 0x20) != word[i])
                return false;
        return true;
    };
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const bool negative = p != first;
    if (matchesWord("inf"))
    {
        p += matchesWord("infinity") ? 8 : 3;
        value = negative ? -HUGE_VALF : HUGE_VALF;
        return {p, std::errc()};
    }
    if (matchesWord("nan"))
    {
        p += 3;
        if (p < last && *p == '(')
        {
            const char* q = p + 1;
            while (q < last && (isDigit(*q) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_'))
                ++q;
            if (q < last && *q == ')')
                p = q + 1;
        }
        value = negative ? -std::nanf("") : std::nanf("");
        return {p, std::errc()};
    }
    const char* start = p;
    bool nonZero = false;
    std::size_t digitCount = 0;
    for (; p < last && isDigit(*p); ++p, ++digitCount)
        nonZero |= *p != '0';
    if (p < last && *p == '.')
    {
        ++p;
        for (; p < last && isDigit(*p); ++p, ++digitCount)
            nonZero |= *p != '0';
    }
    if (digitCount == 0)
        return {first, std::errc::invalid_argument};
    if (p < last && (*p | 0x20) == 'e')
    {
        const char* q = p + 1;
        if (q < last && (*q == '+' || *q == '-'))
            ++q;
        if (q < last && isDigit(*q))
        {
            while (q < last && isDigit(*q))
                ++q;
            p = q;
        }
    }
    const float parsed = std::strtof(std::string(start, p).c_str(), nullptr);
    // Beyond the largest float, or a value that is not zero but nearer to zero than to the smallest one.
    if (std::isinf(parsed) || (parsed == 0.0f && nonZero))
        return {p, std::errc::result_out_of_range};
    value = negative ? -parsed : parsed;
    return {p, std::errc()};
}
} // namespace Fallback
} // namespace PortableChars
