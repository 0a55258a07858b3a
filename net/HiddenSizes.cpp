/*
 * Reads a comma-separated list of hidden layer sizes and writes it back, alone or as a whole
 * network's shape. Parsing fills a local list and hands it over only after the last part has
 * passed.
 */
#include "net/HiddenSizes.h"

#include <utility>

#include "net/RecognitionSystem.h"

namespace
{
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}
} // namespace

HiddenSizesCheck ParseHiddenSizes(std::string_view text, std::uint64_t maxSize,
                                  std::vector<std::uint32_t>& sizes)
{
    std::vector<std::uint32_t> parsed;
    bool outOfRange = false;
    for (;;)
    {
        const std::size_t comma = text.find(',');
        // Without a further comma, npos makes this the whole remaining text.
        const std::string_view part = Trimmed(text.substr(0, comma));
        if (part.empty())
            return HiddenSizesNotNumbers;
        std::uint64_t value = 0;
        // With maxSize 100, "1234" runs 1, 12, 123, 101, and further digits leave it at 101.
        for (const char c : part)
        {
            if (c < '0' || c > '9')
                return HiddenSizesNotNumbers;
            // Digits beyond the range keep the value just above it, so a long number cannot wrap.
            value = value > maxSize ? maxSize + 1 : value * 10 + static_cast<std::uint64_t>(c - '0');
        }
        // Only noted here, so a later fault in form or count wins: "0,x" gives
        // HiddenSizesNotNumbers.
        if (value == 0 || value > maxSize || value > UINT32_MAX)
            outOfRange = true;
        if (parsed.size() == TRecognitionSystem::MaxHiddenLayers)
            return HiddenSizesTooMany;
        // The cast may truncate an out-of-range value, but such a list is never handed over.
        parsed.push_back(static_cast<std::uint32_t>(value));
        if (comma == std::string_view::npos)
            break;
        // After a trailing comma the text is empty, so "8," ends as HiddenSizesNotNumbers.
        text.remove_prefix(comma + 1);
    }
    if (outOfRange)
        return HiddenSizesOutOfRange;
    sizes = std::move(parsed);
    return HiddenSizesOk;
}

std::string HiddenSizesText(const std::vector<std::uint32_t>& sizes)
{
    std::string text;
    for (const std::uint32_t size : sizes)
    {
        if (!text.empty())
            text += ',';
        text += std::to_string(size);
    }
    return text;
}

std::string NetShapeText(const std::vector<std::uint32_t>& sizes)
{
    std::string text = "3";
    for (const std::uint32_t size : sizes)
        text.append(1, '-').append(std::to_string(size));
    return text.append("-6");
}
