#pragma once
#include <string>
#include <string_view>

// A JSON string for any bytes: quotes, backslashes and control characters escaped, and each byte that is
// not part of well-formed UTF-8 replaced by U+FFFD, so that the text is valid UTF-8 whatever it held.
std::string JsonString(std::string_view value);
