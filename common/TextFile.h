#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "common/FileError.h"

namespace Platform
{
class TOutputFile;
} // namespace Platform

// Reads a whole regular file into text: FileOk, FileCannotOpen, FileRefused or FilePathTooLong.
int ReadTextFile(const std::string& path, std::string& text);

// Writes text to a temporary file in the folder of path's final target, flushes it to the disk and puts it
// in the target's place, so that the target holds either its old bytes or all of the new ones; a link at
// path stays a link. FileOk, FileCannotOpen or FilePathTooLong.
int WriteTextFileAtomically(const std::string& path, std::string_view text);

// A file written piece by piece through a buffer of text, then put in the target's place at once.
class TTextFileWriter
{
  public:
    TTextFileWriter();
    ~TTextFileWriter(); // an uncommitted file leaves nothing behind
    TTextFileWriter(const TTextFileWriter&) = delete;
    TTextFileWriter& operator=(const TTextFileWriter&) = delete;

    int Create(const std::string& path); // FileOk, FileCannotOpen or FilePathTooLong
    std::string& Text()                  // append here, then call Flush now and then
    {
        return Buffer;
    }
    int Flush(bool force = false); // writes the buffer once it holds a block: FileOk or FileCannotOpen
    int Commit();                  // writes the rest and replaces the target: FileOk or FileCannotOpen

  private:
    std::unique_ptr<Platform::TOutputFile> File; // the file being written, owned from construction
    std::string Buffer;
    int Result = FileOk;
};
