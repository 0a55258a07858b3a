#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The bytes of our text files: CR LF between lines, none after the last, numbers as "%u" and "%f"
// with a point whatever the locale.
constexpr std::string_view LineEnd = "\r\n";
void AppendUnsigned(std::string& text, std::uint64_t value);
void AppendFixed(std::string& text, double value); // "%f": six decimals, e.g. 0.761594, -0.000000
void AppendFixed(std::string& text, float value);  // the same bytes as for the float's double value
// The longest "%f" text of a float: a sign, 39 integer digits, the point and six decimals, with room to
// spare.
constexpr std::size_t FixedTextSize = 64;
// Writes value as "%f" at out, which has room for FixedTextSize characters, and returns the end.
char* WriteFixed(char* out, float value);
