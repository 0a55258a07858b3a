#include "common/TextScanner.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <optional>

#include "common/PortableChars.h"
#include "common/platform/Files.h"

namespace
{
// Bytes read at a time: large enough that the calls cost nothing against the parsing, small enough to stay
// in the processor's cache.
constexpr std::size_t BlockSize = std::size_t(1) << 18;
// The least a read asks for, so that a file that grows while it is read still ends in a few reads.
constexpr std::size_t MinimumRequest = 4096;

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Powers of ten that are exact doubles. A mantissa below 2^53 divided by one of them is the double nearest
// to the decimal, rounded once. Its nearest float is then the decimal's nearest float, as strtof gives it,
// unless the double lies exactly halfway between two floats: the decimal may lie on either side of it.
constexpr double ExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::uint64_t ExactMantissaLimit = std::uint64_t(1) << 53;

bool ExactQuotientToFloat(std::uint64_t mantissa, std::size_t fractionDigits, float& value)
{
    const double quotient = static_cast<double>(mantissa) / ExactPowers[fractionDigits];
    // Only normal floats: below them a float keeps fewer bits, and the halfway test below would not hold.
    if (!(quotient >= static_cast<double>(std::numeric_limits<float>::min()) &&
          quotient <= static_cast<double>(std::numeric_limits<float>::max())))
        return false;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &quotient, sizeof bits);
    // A double has 29 bits more than a float; exactly halfway is a one followed by 28 zeros.
    if ((bits & 0x1FFFFFFF) == 0x10000000)
        return false;
    value = static_cast<float>(quotient);
    return true;
}

// The end of the run of white space at p, before end, in a window that starts at begin and offset base
// of the whole text; each line end on the way counts a line, and lineStart becomes the next line's offset.
inline __attribute__((always_inline)) const char* SkipWhiteSpace(const char* p, const char* end,
                                                                 const char* begin, std::uint64_t base,
                                                                 std::uint64_t& line,
                                                                 std::uint64_t& lineStart)
{
    for (; p < end && IsSpace(*p); ++p)
        if (*p == '\n')
        {
            ++line;
            lineStart = base + static_cast<std::uint64_t>(p - begin) + 1;
        }
    return p;
}

// Eight bytes of text as a number, the first byte the lowest (as memcpy gives them on a little-endian
// processor) and the most significant digit.
std::uint64_t LoadEightBytes(const char* p)
{
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, p, sizeof bytes);
    if constexpr (std::endian::native == std::endian::big)
        bytes = __builtin_bswap64(bytes);
    return bytes;
}

// Whether all eight bytes are the digits 0 to 9: each has 3 in its high half, and adding 6 to its low half
// keeps it there. A byte above 0xF9 may carry into the next, but it fails the first test itself.
bool AllDigits(std::uint64_t bytes)
{
    constexpr std::uint64_t High = 0xF0F0F0F0F0F0F0F0, Six = 0x0606060606060606, Threes = 0x3333333333333333;
    return ((bytes & High) | (((bytes + Six) & High) >> 4)) == Threes;
}

// The value of "d.dddddd", eight bytes whose second is the point, in millionths; nullopt when the other
// seven are not all digits.
std::optional<std::uint32_t> UnitAndSixDecimals(std::uint64_t bytes)
{
    constexpr std::uint64_t PointByte = 0xFF00, Zeros = 0x3030303030303030;
    if (((bytes & PointByte) >> 8) != '.')
        return std::nullopt;
    const std::uint64_t withZero = (bytes & ~PointByte) | (Zeros & PointByte);
    if (!AllDigits(withZero))
        return std::nullopt;
    // The seven digits, most significant first, behind a leading zero digit: 0 d0 d2 d3 d4 d5 d6 d7.
    std::uint64_t digits = withZero - Zeros;
    digits = ((digits & 0xFF) << 8) | (digits & ~std::uint64_t(0xFFFF));
    // Pairs of digits into bytes, then pairs of pairs and the two halves into one number.
    digits = digits * 10 + (digits >> 8);
    digits = (((digits & 0x000000FF000000FF) * (100 + (std::uint64_t(1000000) << 32))) +
              (((digits >> 16) & 0x000000FF000000FF) * (1 + (std::uint64_t(10000) << 32)))) >>
             32;
    return static_cast<std::uint32_t>(digits);
}

// The short form of the numbers that our writer makes at p, "d.dddddd" or "dd.dddddd" after an optional
// sign, followed within the text by what ends a number: its value, and its end. Most numbers of our files
// take this way, eight bytes at a time. nullptr, with value untouched, for any other text, and for the
// rare value of two digits before the point that the longer way must round.
inline __attribute__((always_inline)) const char* ReadShortFixed(const char* p, const char* end, float& value)
{
    const bool negative = p < end && *p == '-';
    p += p < end && (*p == '-' || *p == '+') ? 1 : 0;
    const std::ptrdiff_t units = end - p >= 10 && p[1] != '.' ? 2 : 1;
    if (end - p < units + 8 || !IsDigit(p[0]))
        return nullptr;
    const char after = p[units + 7];
    const std::optional<std::uint32_t> tail = UnitAndSixDecimals(LoadEightBytes(p + units - 1));
    if (!tail || IsDigit(after) || after == 'e' || after == 'E')
        return nullptr;
    const std::uint64_t mantissa =
        (units == 2 ? static_cast<std::uint64_t>(p[0] - '0') * 10'000'000 : 0) + *tail;
    float parsed = 0.0f;
    // Below 2^24 the millionths and a million are both exact floats, and their quotient rounds once, to
    // the float nearest to the decimal.
    if (mantissa < (std::uint64_t(1) << 24))
        parsed = static_cast<float>(mantissa) / 1e6f;
    else if (!ExactQuotientToFloat(mantissa, 6, parsed))
        return nullptr;
    // The sign as a bit, not a branch: the signs of sensor readings follow no pattern.
    value = std::bit_cast<float>(std::bit_cast<std::uint32_t>(parsed) | static_cast<std::uint32_t>(negative)
                                                                            << 31);
    return p + units + 7;
}
} // namespace

TTextScanner::TTextScanner(std::string_view text) : Text(text), Total(text.size())
{
}

TTextScanner::TTextScanner(Platform::TInputFile& file) : Total(file.Size()), Source(&file), Eof(false)
{
}

TTextScanner::~TTextScanner() = default;

bool TTextScanner::Refill()
{
    if (Source == nullptr || Eof)
        return false;
    // The window is used up; the bytes after it start the next one, which ends after white space so that
    // no number or word is cut in two.
    Base += Text.size();
    const std::size_t used = Text.size();
    try
    {
        Buffer.erase(0, used);
        std::size_t searchFrom = Buffer.size();
        for (;;)
        {
            // A block, or less for a small file: what is left of it, as the file's size tells.
            const std::uint64_t left = Total > ReadSoFar ? Total - ReadSoFar : 0;
            const std::size_t request = static_cast<std::size_t>(
                std::min<std::uint64_t>(BlockSize, std::max<std::uint64_t>(left, MinimumRequest)));
            const std::size_t old = Buffer.size();
            if (old + request > Buffer.capacity())
            {
                // A word longer than a block grows the buffer geometrically, but never beyond the file.
                const std::uint64_t cap =
                    std::max<std::uint64_t>(Total - Base + MinimumRequest, old + request);
                Buffer.reserve(static_cast<std::size_t>(std::max<std::uint64_t>(
                    old + request, std::min<std::uint64_t>(2 * Buffer.capacity(), cap))));
            }
            Buffer.resize(old + request);
            const std::int64_t n = Source->Read(Buffer.data() + old, request);
            ReadSoFar += static_cast<std::uint64_t>(n > 0 ? n : 0);
            Buffer.resize(old + static_cast<std::size_t>(n > 0 ? n : 0));
            if (n <= 0)
            {
                Failed = n < 0;
                Eof = true;
                Carry = 0;
                break;
            }
            std::size_t end = Buffer.size();
            while (end > searchFrom && !IsSpace(Buffer[end - 1]))
                --end;
            if (end > searchFrom)
            {
                Carry = Buffer.size() - end;
                break;
            }
            searchFrom = Buffer.size();
        }
    }
    catch (const std::bad_alloc&)
    {
        RefuseOutOfMemory(Buffer.size() + BlockSize);
        Failed = true;
        Eof = true;
        Carry = 0;
        Buffer.clear();
    }
    Text = std::string_view(Buffer.data(), Buffer.size() - Carry);
    Position = 0;
    return !Text.empty();
}

// Inlined into the readers of numbers, which almost always find a single blank or a line end here.
inline __attribute__((always_inline)) void TTextScanner::SkipBlanks()
{
    for (;;)
    {
        const char* const begin = Text.data();
        Position = static_cast<std::size_t>(
            SkipWhiteSpace(begin + Position, begin + Text.size(), begin, Base, Line, LineStart) - begin);
        if (Position < Text.size() || !Refill())
            return;
    }
}

void TTextScanner::SkipSpace()
{
    SkipBlanks();
}

bool TTextScanner::Literal(char c)
{
    if (Peek() == c && Position < Text.size())
    {
        ++Position;
        return true;
    }
    return false;
}

bool TTextScanner::Literal(std::string_view word)
{
    Peek();
    if (Text.substr(Position, word.size()) != word)
        return false;
    Position += word.size();
    return true;
}

bool TTextScanner::AtEnd()
{
    return Position >= Text.size() && !Refill();
}

std::uint64_t TTextScanner::Remaining() const
{
    return Total - (Base + Position);
}

bool TTextScanner::ReadUnsigned(std::uint32_t& value)
{
    const std::size_t before = Position;
    const std::uint64_t beforeBase = Base;
    SkipBlanks();
    // A failed number leaves the position where it was, white space included, unless a new block came in.
    const std::size_t restart = Base == beforeBase ? before : Position;
    TokenLine = Line;
    TokenColumn = Base + Position - LineStart + 1;
    NumberTooLarge = false;
    bool negative = false;
    if (Position < Text.size() && (Text[Position] == '+' || Text[Position] == '-'))
        negative = Text[Position++] == '-';
    if (Position >= Text.size() || !IsDigit(Text[Position]))
    {
        Position = restart;
        return false;
    }
    std::uint64_t number = 0;
    bool tooLarge = false;
    while (Position < Text.size() && IsDigit(Text[Position]))
    {
        number = number * 10 + static_cast<std::uint64_t>(Text[Position++] - '0');
        if (number > 0xFFFFFFFFULL)
        {
            tooLarge = true;
            number = 0xFFFFFFFFULL; // keep taking digits, as the number's text ends only at a non-digit
        }
    }
    if (tooLarge)
    {
        NumberTooLarge = true;
        Position = restart;
        return false;
    }
    value = static_cast<std::uint32_t>(negative ? (0 - number) : number);
    return true;
}

bool TTextScanner::ReadFloat(float& value)
{
    const std::size_t before = Position;
    const std::uint64_t beforeBase = Base;
    SkipBlanks();
    // A failed number leaves the position where it was, white space included, unless a new block came in.
    const std::size_t restart = Base == beforeBase ? before : Position;
    TokenLine = Line;
    TokenColumn = Base + Position - LineStart + 1;
    NumberTooLarge = false;
    if (const char* next = ReadShortFixed(Text.data() + Position, Text.data() + Text.size(), value))
    {
        Position = static_cast<std::size_t>(next - Text.data());
        return true;
    }
    return ReadFloatSlowly(value, restart);
}

bool TTextScanner::ReadShortRecord(std::uint32_t& first, float* values, std::size_t count)
{
    const char* const begin = Text.data();
    const char* const end = begin + Text.size();
    const char* p = begin + Position;
    std::uint64_t line = Line, lineStart = LineStart;
    p = SkipWhiteSpace(p, end, begin, Base, line, lineStart);
    // The unsigned number: 1 to 9 digits, which cannot pass 2^32, followed by what ends it.
    const char* const digits = p;
    std::uint32_t number = 0;
    for (; p < end && p - digits < 9 && IsDigit(*p); ++p)
        number = number * 10 + static_cast<std::uint32_t>(*p - '0');
    if (p == digits || p == end || IsDigit(*p))
        return false;
    const char* token = digits;
    for (std::size_t i = 0; i < count; ++i)
    {
        p = SkipWhiteSpace(p, end, begin, Base, line, lineStart);
        token = p;
        p = ReadShortFixed(p, end, values[i]);
        if (p == nullptr)
            return false;
    }
    first = number;
    Position = static_cast<std::size_t>(p - begin);
    Line = line;
    LineStart = lineStart;
    TokenLine = line;
    TokenColumn = Base + static_cast<std::uint64_t>(token - begin) - lineStart + 1;
    NumberTooLarge = false;
    return true;
}

// The rest of ReadFloat, apart so that the short way keeps few registers to save.
bool TTextScanner::ReadFloatSlowly(float& value, std::size_t restart)
{
    {
        // The other numbers of our writer, "-123.456789", still take a short way: at most 18 digits, no
        // exponent.
        const char* p = Text.data() + Position;
        const char* const end = Text.data() + Text.size();
        const bool negative = p < end && *p == '-';
        p += p < end && (*p == '-' || *p == '+') ? 1 : 0;
        const char* const digits = p;
        std::uint64_t mantissa = 0;
        while (p < end && static_cast<unsigned>(*p - '0') < 10)
            mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
        const char* point = p;
        if (p < end && *p == '.')
        {
            point = p++;
            while (p < end && static_cast<unsigned>(*p - '0') < 10)
                mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
        }
        const auto count = static_cast<std::size_t>(p - digits) - (point < p ? 1 : 0);
        const std::size_t fractionDigits = point < p ? static_cast<std::size_t>(p - point - 1) : 0;
        float parsed = 0.0f;
        if (count > 0 && count <= 18 && (p == end || (*p != 'e' && *p != 'E')) &&
            (mantissa == 0 || ExactQuotientToFloat(mantissa, fractionDigits, parsed)))
        {
            Position = static_cast<std::size_t>(p - Text.data());
            value = negative ? -parsed : parsed;
            return true;
        }
    }
    const std::size_t size = Text.size();
    bool negative = false;
    if (Position < size && (Text[Position] == '+' || Text[Position] == '-'))
        negative = Text[Position++] == '-';
    const std::size_t digitsStart = Position;
    // The digits as one integer while it stays exact, and where the first non-zero digit stands against
    // the point, which tells an underflow from an overflow.
    std::uint64_t mantissa = 0;
    std::size_t significant = 0, fractionDigits = 0, mantissaDigits = 0;
    std::int64_t leading = 0; // decimal exponent of the first non-zero digit, while none was seen: counts
    bool seenNonZero = false;
    while (Position < size && IsDigit(Text[Position]))
    {
        const char c = Text[Position++];
        ++mantissaDigits;
        if (c != '0' || seenNonZero)
        {
            if (!seenNonZero)
                leading = 0;
            seenNonZero = true;
            ++leading;
            if (significant < 19)
                mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
            ++significant;
        }
    }
    // leading now counts the integer digits from the first non-zero one: its exponent is leading - 1.
    if (Position < size && Text[Position] == '.')
    {
        ++Position;
        while (Position < size && IsDigit(Text[Position]))
        {
            const char c = Text[Position++];
            ++mantissaDigits;
            if (c != '0' || seenNonZero)
            {
                seenNonZero = true;
                if (significant < 19)
                    mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
                ++significant;
                ++fractionDigits;
            }
            else
            {
                --leading; // a zero before the first non-zero digit of the fraction
                ++fractionDigits;
            }
        }
    }
    if (mantissaDigits == 0)
    {
        Position = restart;
        return false;
    }
    bool hasExponent = false;
    std::int64_t exponentValue = 0;
    if (Position < size && (Text[Position] == 'e' || Text[Position] == 'E'))
    {
        std::size_t exponent = Position + 1;
        bool exponentNegative = false;
        if (exponent < size && (Text[exponent] == '+' || Text[exponent] == '-'))
            exponentNegative = Text[exponent++] == '-';
        if (exponent < size && IsDigit(Text[exponent]))
        {
            hasExponent = true;
            Position = exponent;
            while (Position < size && IsDigit(Text[Position]))
            {
                if (exponentValue < 1'000'000'000)
                    exponentValue = exponentValue * 10 + (Text[Position] - '0');
                ++Position;
            }
            if (exponentNegative)
                exponentValue = -exponentValue;
        }
    }
    float parsed = 0.0f;
    if (!seenNonZero)
        parsed = 0.0f;
    else if (!hasExponent && significant <= 19 && mantissa < ExactMantissaLimit && fractionDigits <= 22 &&
             ExactQuotientToFloat(mantissa, fractionDigits, parsed))
    {
    }
    else
    {
        const auto [end, error] =
            PortableChars::FromChars(Text.data() + digitsStart, Text.data() + Position, parsed);
        if (error == std::errc::result_out_of_range)
        {
            // Beyond the float range either way: a first digit below the units place rounds to zero,
            // one above it to infinity, as strtof gives them.
            parsed = leading + exponentValue - 1 < 0 ? 0.0f : INFINITY;
        }
        else if (error != std::errc() || end != Text.data() + Position)
        {
            Position = restart;
            return false;
        }
    }
    value = negative ? -parsed : parsed;
    return true;
}

int TTextScanner::Refuse(FileExpectation expected)
{
    if (Failed)
        return FileCannotOpen;
    TFileError error;
    error.Expected = expected;
    if (NumberTooLarge)
    {
        error.Problem = FileProblem::ValueOutOfRange;
        error.Line = TokenLine;
        error.Column = TokenColumn;
        SetFileError(error);
        return FileRefused;
    }
    SkipSpace();
    error.Line = Line;
    error.Column = Base + Position - LineStart + 1;
    const bool atEnd = AtEnd();
    const std::string_view rest = Text.substr(Position);
    if (atEnd)
        error.Problem = FileProblem::Truncated;
    else if (Base + Position == 0 && rest.starts_with("\xEF\xBB\xBF"))
        error.Problem = FileProblem::ByteOrderMark;
    else if (rest.front() == ',')
        error.Problem = FileProblem::CommaForPoint;
    else
        error.Problem = FileProblem::Unexpected;
    SetFileError(error);
    return FileRefused;
}

int TTextScanner::RefuseNumber(FileProblem problem, FileExpectation expected)
{
    TFileError error;
    error.Problem = problem;
    error.Expected = expected;
    error.Line = TokenLine;
    error.Column = TokenColumn;
    SetFileError(error);
    return FileRefused;
}
