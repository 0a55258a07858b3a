/*
 * Builds the text byte by byte, escaping what would break or garble a one-line message.
 */
#include "common/PrintableName.h"

std::string PrintableName(std::string_view name)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(name.size());
    for (const char c : name)
    {
        // Where char is signed, the bytes of UTF-8 letters are negative and would pass for control
        // characters below 0x20 without this conversion.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\')
            text += "\\\\";
        else if (c == '\n')
            text += "\\n";
        else if (c == '\r')
            text += "\\r";
        else if (c == '\t')
            text += "\\t";
        else if (byte < 0x20 || byte == 0x7F)
        {
            text += "\\x";
            text += Hex[byte >> 4];
            text += Hex[byte & 0xF];
        }
        else
            text += c;
    }
    return text;
}
