#include "common/TextFile.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool PathFits(std::string_view path)
{
    std::size_t characters = 0;
    for (unsigned char c : path)
        if ((c & 0xC0) != 0x80) // continuation bytes of a UTF-8 sequence do not start a character
            ++characters;
    return characters <= MaxPathLength;
}

int ReadTextFile(const std::string& path, std::string& text)
{
    if (!PathFits(path))
        return FilePathTooLong;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return FileCannotOpen;
    struct stat info{};
    int result = FileOk;
    if (::fstat(fd, &info) != 0)
        result = FileCannotOpen;
    else if (!S_ISREG(info.st_mode) || static_cast<std::uintmax_t>(info.st_size) > MaxTextFileSize)
        result = FileRefused;
    std::string content;
    if (result == FileOk)
    {
        content.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (done < content.size())
        {
            const ssize_t n = ::read(fd, content.data() + done, content.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
            {
                result = FileCannotOpen;
                break;
            }
            if (n == 0) // the file shrank while we read it
                break;
            done += static_cast<std::size_t>(n);
        }
        content.resize(done);
    }
    ::close(fd);
    if (result == FileOk)
        text = std::move(content);
    return result;
}

namespace
{
bool WriteAll(int fd, std::string_view text)
{
    while (!text.empty())
    {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A new file gets the mode a plain create would give it; a replaced file keeps its own.
mode_t ModeFor(const std::string& path)
{
    struct stat info{};
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        return info.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}
} // namespace

int WriteTextFileAtomically(const std::string& path, std::string_view text)
{
    if (!PathFits(path))
        return FilePathTooLong;
    if (path.empty())
        return FileCannotOpen;
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return FileCannotOpen;
    bool written = WriteAll(fd, text);
    written = ::fchmod(fd, ModeFor(path)) == 0 && written;
    written = ::fsync(fd) == 0 && written;
    written = ::close(fd) == 0 && written;
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0)
    {
        ::unlink(temporary.c_str());
        return FileCannotOpen;
    }
    return FileOk;
}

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
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6).ptr;
    text.append(buffer, end);
}

namespace
{
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
} // namespace

void TTextScanner::SkipSpace()
{
    while (Position < Text.size() && IsSpace(Text[Position]))
        ++Position;
}

bool TTextScanner::Literal(char c)
{
    if (Position < Text.size() && Text[Position] == c)
    {
        ++Position;
        return true;
    }
    return false;
}

bool TTextScanner::Literal(std::string_view word)
{
    if (Text.substr(Position, word.size()) != word)
        return false;
    Position += word.size();
    return true;
}

bool TTextScanner::ReadUnsigned(std::uint32_t& value)
{
    const std::size_t start = Position;
    SkipSpace();
    bool negative = false;
    if (Position < Text.size() && (Text[Position] == '+' || Text[Position] == '-'))
        negative = Text[Position++] == '-';
    if (Position >= Text.size() || !IsDigit(Text[Position]))
    {
        Position = start;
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
        return false;
    value = static_cast<std::uint32_t>(negative ? (0 - number) : number);
    return true;
}

bool TTextScanner::ReadFloat(float& value)
{
    const std::size_t start = Position;
    SkipSpace();
    bool negative = false;
    if (Position < Text.size() && (Text[Position] == '+' || Text[Position] == '-'))
        negative = Text[Position++] == '-';
    const std::size_t digitsStart = Position;
    std::size_t mantissaDigits = 0;
    while (Position < Text.size() && IsDigit(Text[Position]))
        ++Position, ++mantissaDigits;
    if (Position < Text.size() && Text[Position] == '.')
    {
        ++Position;
        while (Position < Text.size() && IsDigit(Text[Position]))
            ++Position, ++mantissaDigits;
    }
    if (mantissaDigits == 0)
    {
        Position = start;
        return false;
    }
    if (Position < Text.size() && (Text[Position] == 'e' || Text[Position] == 'E'))
    {
        std::size_t exponent = Position + 1;
        if (exponent < Text.size() && (Text[exponent] == '+' || Text[exponent] == '-'))
            ++exponent;
        if (exponent < Text.size() && IsDigit(Text[exponent]))
        {
            Position = exponent;
            while (Position < Text.size() && IsDigit(Text[Position]))
                ++Position;
        }
    }
    float parsed = 0.0f;
    const auto [end, error] = std::from_chars(Text.data() + digitsStart, Text.data() + Position, parsed);
    if (error == std::errc::result_out_of_range)
    {
        // Beyond the float range, or subnormal: take the nearest float through double, and beyond even
        // that range infinity or zero, as the C library's conversion does.
        double wide = 0.0;
        const auto [wideEnd, wideError] = std::from_chars(Text.data() + digitsStart, Text.data() + Position, wide);
        if (wideError == std::errc())
            parsed = static_cast<float>(wide);
        else
        {
            const std::string_view digits = Text.substr(digitsStart, Position - digitsStart);
            const auto e = digits.find_first_of("eE");
            parsed = e != std::string_view::npos && digits.substr(e + 1, 1) == "-" ? 0.0f : INFINITY;
        }
    }
    else if (error != std::errc() || end != Text.data() + Position)
    {
        Position = start;
        return false;
    }
    value = negative ? -parsed : parsed;
    return true;
}

std::string_view TTextScanner::ReadLine()
{
    const std::size_t start = Position;
    while (Position < Text.size() && Text[Position] != '\n' && Text[Position] != '\r')
        ++Position;
    const std::string_view line = Text.substr(start, Position - start);
    if (Literal('\r'))
        Literal('\n');
    else
        Literal('\n');
    return line;
}
