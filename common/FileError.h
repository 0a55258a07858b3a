#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>

// Results of the file operations of networks, sample sets and settings. Callers test against 0;
// the other values tell the user why, and LastFileError gives the detail.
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

// Why the last file operation of this thread failed. The int results of the file operations stay as
// they are (FileOk, FileCannotOpen, FileRefused, FilePathTooLong); this record says what lies behind
// them, so that each front end can tell the user in its own language.
enum class FileProblem : std::uint8_t
{
    None,               // the last operation succeeded
    NotFound,           // the file, or a folder on its path, does not exist
    PermissionDenied,   // the system refused access to the file or its folder
    ReadOnlyFilesystem, // the folder lies on a file system mounted read-only
    NoSpace,            // the disk or the user's quota is full
    NameTooLong,        // a name on the path is longer than the file system allows
    PathTooLong,        // the path has more than MaxPathLength characters
    IsFolder,           // the path names a folder, not a file
    NotRegularFile,     // the path names a device, a FIFO or a socket
    TooLarge,           // the file is larger than any file of ours (MaxTextFileSize)
    OutOfMemory,        // the content does not fit in memory (Amount: the samples or bytes asked for)
    SystemFailure,      // another failure of the system, SystemError tells which
    ByteOrderMark,      // the text starts with a byte-order mark, which no file of ours carries
    CommaForPoint,      // a comma stands where a decimal point belongs
    Unexpected,         // something other than Expected stands at Line, Column
    CountTooLarge,      // the count (Amount) is larger than the entries that follow (Found)
    ValueOutOfRange,    // a number lies beyond the range of its field
    NonFiniteValue,     // a value to be written is infinite or not a number
    Truncated,          // the text ends where Expected should follow
    InconsistentCount,  // a layer's input count (Found) differs from the neurons before it (Amount)
};

// What a reader expected where it stopped, for the messages about a refused file.
enum class FileExpectation : std::uint8_t
{
    Nothing,
    SampleCount,  // the number of samples on the first line of a pattern file
    Label,        // a sample's class number
    Reading,      // a sample's force or moment, a decimal number
    LayerCount,   // the number of layers on the first line of a network file
    LayerMarker,  // "+" opening or closing a layer
    NeuronCount,  // the number of neurons of a layer
    InputMarker,  // "|" before a layer's input count
    InputCount,   // the number of inputs of a layer
    NeuronMarker, // "|+" opening or closing a neuron
    ValueMarker,  // "||" before a neuron's value
    Value,        // a neuron's sum, output, delta or weight, a decimal number
    EndOfText,    // nothing but blanks after the last layer
    SettingsLine, // a settings line such as "+Fx Mistake 10"
};

struct TFileError
{
    FileProblem Problem = FileProblem::None;             // None; what went wrong
    int SystemError = 0;                                 // 0; errno, or GetLastError on Windows
    std::uint64_t Line = 0;                              // 0 (no place); the line of the text, from 1
    std::uint64_t Column = 0;                            // 0; the column of that line in bytes, from 1
    FileExpectation Expected = FileExpectation::Nothing; // Nothing; what should have stood there
    std::uint64_t Amount = 0;                            // 0; a count or size the problem concerns
    std::uint64_t Found = 0;                             // 0; what was found instead of Amount
};

// The detail of the last failed file operation of this thread; Problem is None after a success.
const TFileError& LastFileError();
// Replaces the detail; the file layer calls it, front ends only read it.
void SetFileError(const TFileError& error);
void ClearFileError();
// Sets the detail for a content of this many bytes that does not fit in memory; returns FileRefused.
int RefuseOutOfMemory(std::uint64_t bytes);
// Runs a file operation of a front end. Memory that runs out on the way ends the operation, not the program:
// the result is FileRefused with the reason left in LastFileError.
template <class TOperation> int GuardedFileOperation(TOperation operation)
{
    try
    {
        return operation();
    }
    catch (const std::bad_alloc&)
    {
        return RefuseOutOfMemory(0);
    }
}
