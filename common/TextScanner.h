#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/FileError.h"

namespace Platform
{
class TInputFile;
} // namespace Platform

// Reads text the way the formatted input of our file readers does: a blank or a line end in a
// pattern matches any run of white space, including none; a failed match leaves the position alone.
// It reads either a whole text in memory or a file in blocks, and keeps the
// line and column of its position for the messages about a refused file.
class TTextScanner
{
  public:
    explicit TTextScanner(std::string_view text);
    explicit TTextScanner(Platform::TInputFile& file); // streams the opened file in blocks
    ~TTextScanner();
    TTextScanner(const TTextScanner&) = delete;
    TTextScanner& operator=(const TTextScanner&) = delete;

    void SkipSpace();
    bool Literal(char c);                    // the next character is c: take it
    bool Literal(std::string_view word);     // the next characters are word: take them
    bool ReadUnsigned(std::uint32_t& value); // "%u": white space, optional sign, decimal digits (mod 2^32)
    bool ReadFloat(float& value);            // "%f": white space, a decimal number with optional exponent,
                                             // rounded as strtof rounds it; beyond the float range ±inf
    // The common record of our files, an unsigned number of at most 9 digits and count numbers of the form
    // "d.dddddd" or "dd.dddddd" with an optional sign, all within the part of the text in memory: true
    // when read, exactly as ReadUnsigned and ReadFloat read them. False, with the position where it was,
    // for anything else; values may then be partly written.
    bool ReadShortRecord(std::uint32_t& first, float* values, std::size_t count);
    bool AtEnd();
    std::uint64_t Remaining() const;  // bytes of the whole text after the position
    std::uint64_t GetPosition() const // the offset of the position in the whole text
    {
        return Base + Position;
    }

    // The file could not be read to its end; LastFileError holds the system's reason.
    bool ReadFailed() const
    {
        return Failed;
    }
    // Sets LastFileError for a text refused at the position (a number that failed counts from its start):
    // a byte-order mark, a comma for a point, a value out of range, the end of the text, or something
    // else than expected. Returns FileRefused, or FileCannotOpen when the file could not be read.
    int Refuse(FileExpectation expected);
    // Sets LastFileError for problem at the start of the last number read; returns FileRefused.
    int RefuseNumber(FileProblem problem, FileExpectation expected);
    // The line and column (from 1) of the last number's start, for messages about it.
    std::uint64_t NumberLine() const
    {
        return TokenLine;
    }

  private:
    bool Refill();
    void SkipBlanks();
    bool ReadFloatSlowly(float& value, std::size_t restart);
    char Peek()
    {
        return Position < Text.size() || Refill() ? Text[Position] : '\0';
    }

    std::string_view Text;                  // the window of the text in memory
    std::size_t Position = 0;               // in Text
    std::uint64_t Base = 0;                 // the offset of Text in the whole text
    std::uint64_t Total = 0;                // the size of the whole text
    std::uint64_t Line = 1;                 // the line of Position
    std::uint64_t LineStart = 0;            // the offset of that line's first byte in the whole text
    std::uint64_t TokenLine = 1;            // the line of the last number's start
    std::uint64_t TokenColumn = 1;          // and its column
    bool NumberTooLarge = false;            // the last number failed because it is beyond its range
    Platform::TInputFile* Source = nullptr; // the file streamed, or none for a text in memory
    std::string Buffer;                     // the blocks read from Source; Text views its start
    std::size_t Carry = 0;                  // bytes of Buffer after Text, the start of the next window
    std::uint64_t ReadSoFar = 0;            // bytes taken from Source
    bool Eof = true;                        // Source has given its last byte
    bool Failed = false;                    // reading Source failed
};
