/*
 * Keeps the details of the latest file error in one slot per thread, so functions can return a
 * plain code and callers read the rest afterwards.
 */
#include "common/FileError.h"

namespace
{
thread_local TFileError Last;
} // namespace

const TFileError& LastFileError()
{
    return Last;
}

void SetFileError(const TFileError& error)
{
    Last = error;
}

void ClearFileError()
{
    Last = TFileError{};
}

int RefuseOutOfMemory(std::uint64_t bytes)
{
    TFileError error;
    error.Problem = FileProblem::OutOfMemory;
    error.Amount = bytes;
    SetFileError(error);
    return FileRefused;
}

bool PathFits(std::string_view path)
{
    // Counts characters, not bytes: "é" is C3 A9, and only C3 counts.
    std::size_t characters = 0;
    for (unsigned char c : path)
        if ((c & 0xC0) != 0x80) // continuation bytes of a UTF-8 sequence do not start a character
            ++characters;
    return characters <= MaxPathLength;
}
