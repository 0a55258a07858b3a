/*
 * Checks the string writer twice over: the exact text that JsonString returns, and what a JSON
 * parser reads back from it. Valid UTF-8 comes back unchanged. Bytes that form no valid character
 * are replaced by U+FFFD, so the text always parses in these cases, but the original bytes are
 * lost.
 */
#include "cli/Json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

TEST(JsonTextTest, StringsAreValidUtf8WhateverTheBytes)
{
    struct TCase
    {
        const char* What;
        std::string Bytes;
        std::string Json;   // as written
        std::string Parsed; // as a JSON reader gives it back
    };
    // Each bad byte gets its own replacement: the two bytes C0 AF give two, the four bytes F4 90
    // 80 80 give four. F4 8F BF BF is U+10FFFF, the last code point, and passes unchanged. The
    // literals with \xff are split because the "b" after it would be read as another hex digit.
    const TCase cases[] = {
        {"plain text", "net.img", "\"net.img\"", "net.img"},
        {"quotes and backslashes", "a\"b\\c", "\"a\\\"b\\\\c\"", "a\"b\\c"},
        {"control characters", "a\nb\x01", "\"a\\u000ab\\u0001\"", "a\nb\x01"},
        {"Cyrillic, unchanged", "Фаска", "\"Фаска\"", "Фаска"},
        {"a byte that starts nothing",
         "a\xff"
         "b",
         "\"a\\ufffdb\"",
         "a\xEF\xBF\xBD"
         "b"},
        {"a sequence cut short", "a\xD0", "\"a\\ufffd\"", "a\xEF\xBF\xBD"},
        {"an overlong slash", "\xC0\xAF", "\"\\ufffd\\ufffd\"", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"a surrogate", "\xED\xA0\x80", "\"\\ufffd\\ufffd\\ufffd\"", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\"",
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"the largest code point", "\xF4\x8F\xBF\xBF", "\"\xF4\x8F\xBF\xBF\"", "\xF4\x8F\xBF\xBF"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.What);
        const std::string json = JsonString(c.Bytes);
        EXPECT_EQ(json, c.Json);
        EXPECT_EQ(nlohmann::json::parse(json).get<std::string>(), c.Parsed);
    }
}
