#pragma once
#include <string>
#include <string_view>

// A JSON string for any bytes: quotes, backslashes and control characters escaped.
std::string JsonString(std::string_view value);
