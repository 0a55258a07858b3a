#include "cli/Json.h"

#include <cstdio>

std::string JsonString(std::string_view value)
{
    std::string text = "\"";
    for (const char c : value)
    {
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
            text += c;
    }
    return text + "\"";
}
