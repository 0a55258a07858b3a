#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Results of the file operations of networks, sample sets and settings. Callers test against 0;
// the other values tell the user why.
enum FileResult : int
{
    FileOk = 0,          // read or written completely
    FileCannotOpen = 1,  // cannot be opened, created or written (missing, no right, disk full, a folder)
    FileRefused = 2,     // opened, but its content is not a file of this kind, or cannot be held in memory
    FilePathTooLong = 3, // the path has more than MaxPathLength characters
};

// A file name field holds at most 259 characters (a 260-character buffer with its terminator).
constexpr std::size_t MaxPathLength = 259;

// No file of ours comes near this size; a larger one, or one that is not a regular file (a folder,
// a device such as /dev/zero), is refused before it is read.
constexpr std::uintmax_t MaxTextFileSize = 256u << 20;

// True when the path, counted in characters of its UTF-8 text, fits a file name field.
bool PathFits(std::string_view path);

// Reads a whole regular file into text: FileOk, FileCannotOpen, FileRefused or FilePathTooLong.
int ReadTextFile(const std::string& path, std::string& text);

// Writes text to a temporary file beside path, flushes it to the disk and renames it over path, so
// that path holds either its old bytes or all of the new ones: FileOk, FileCannotOpen or FilePathTooLong.
int WriteTextFileAtomically(const std::string& path, std::string_view text);

// The bytes of our text files: CR LF between lines, none after the last, numbers as "%u" and "%f"
// with a point whatever the locale.
constexpr std::string_view LineEnd = "\r\n";
void AppendUnsigned(std::string& text, std::uint64_t value);
void AppendFixed(std::string& text, double value); // "%f": six decimals, e.g. 0.761594, -0.000000

// Reads text the way the formatted input of our file readers does: a blank or a line end in a
// pattern matches any run of white space, including none; a failed match leaves the position alone.
class TTextScanner
{
  public:
    explicit TTextScanner(std::string_view text) : Text(text)
    {
    }

    void SkipSpace();
    bool Literal(char c);                 // the next character is c: take it
    bool Literal(std::string_view word);  // the next characters are word: take them
    bool ReadUnsigned(std::uint32_t& value); // "%u": white space, optional sign, decimal digits (mod 2^32)
    bool ReadFloat(float& value);            // "%f": white space, a decimal number with optional exponent
    std::string_view ReadLine();             // the rest of the current line, without its line end
    bool AtEnd() const
    {
        return Position >= Text.size();
    }
    std::size_t GetPosition() const
    {
        return Position;
    }
    std::size_t Remaining() const
    {
        return Text.size() - Position;
    }

  private:
    std::string_view Text;
    std::size_t Position = 0;
};
