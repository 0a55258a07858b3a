#pragma once
#include <charconv>
#include <cstddef>

// The floating-point conversions of <charconv> where the standard library has them, and fallbacks with the
// same results where it has not (the C++ library of emscripten 3.1.6 lacks them). All of them write and read
// with a point whatever the locale.
namespace PortableChars
{
// std::to_chars(first, last, value, std::chars_format::fixed, precision): the end, or nullptr when it
// does not fit.
char* ToCharsFixed(char* first, char* last, double value, int precision);
// std::to_chars(first, last, value): the shortest text that reads back as value, in fixed or scientific
// notation, whichever is shorter (fixed on a tie). The end, or nullptr when it does not fit.
char* ToCharsShortest(char* first, char* last, float value);
// std::from_chars(first, last, value) with std::chars_format::general.
std::from_chars_result FromChars(const char* first, const char* last, float& value);

// The fallbacks themselves, built everywhere so that the tests compare them with the standard functions.
namespace Fallback
{
char* ToCharsFixed(char* first, char* last, double value, int precision);
char* ToCharsShortest(char* first, char* last, float value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);
} // namespace Fallback
} // namespace PortableChars
