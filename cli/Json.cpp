#include "cli/Json.h"

#include <cstdint>
#include <cstdio>

namespace
{
// The length of the UTF-8 sequence at the start of text, or 0 when it is not a well-formed one (a stray
// continuation byte, a sequence cut short, an overlong form, a surrogate, a code point past U+10FFFF).
std::size_t Utf8SequenceLength(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    std::uint32_t code = 0, least = 0;
    if ((lead & 0xE0) == 0xC0)
        length = 2, code = lead & 0x1F, least = 0x80;
    else if ((lead & 0xF0) == 0xE0)
        length = 3, code = lead & 0x0F, least = 0x800;
    else if ((lead & 0xF8) == 0xF0)
        length = 4, code = lead & 0x07, least = 0x10000;
    else
        return 0;
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i)
    {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}
} // namespace

std::string JsonString(std::string_view value)
{
    std::string text = "\"";
    while (!value.empty())
    {
        const std::size_t length = Utf8SequenceLength(value);
        if (length == 0)
        {
            // A byte that is not UTF-8, of a path for instance, stands as the replacement character, so that
            // every JSON reader takes the text.
            text += "\\ufffd";
            value.remove_prefix(1);
            continue;
        }
        const char c = value[0];
        if (c == '"' || c == '\\')
        {
            text += '\\';
            text += c;
        }
        else if (static_cast<unsigned char>(c) < 0x20)
        {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            text += escape;
        }
        else
            text.append(value.substr(0, length));
        value.remove_prefix(length);
    }
    return text + "\"";
}
