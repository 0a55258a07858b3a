#pragma once
#include <string>
#include <string_view>

// A file name as it can be shown in one line of a message: control characters (below 0x20, and 0x7F)
// become "\n", "\r", "\t" or "\xNN", and a backslash is doubled so that the escapes stay unambiguous.
// UTF-8 letters, Cyrillic included, stay as they are.
std::string PrintableName(std::string_view name);
