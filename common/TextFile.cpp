/*
 * Moves text between memory and files by way of the platform's file objects, with every outcome
 * given as a FileResult. Both directions test the path's length before a file is opened or
 * created. Text can be written in one call, or piece by piece through TTextFileWriter, which needs
 * Create first, then appends mixed with Flush, then Commit.
 */
#include "common/TextFile.h"

#include <new>

#include "common/platform/Files.h"

namespace
{
// Bytes written at a time: large enough that the calls cost nothing against the formatting, small enough
// to stay in the processor's cache.
constexpr std::size_t BlockSize = std::size_t(1) << 18;

int PathTooLong()
{
    TFileError error;
    error.Problem = FileProblem::PathTooLong;
    SetFileError(error);
    return FilePathTooLong;
}
} // namespace

int ReadTextFile(const std::string& path, std::string& text)
{
    if (!PathFits(path))
        return PathTooLong();
    Platform::TInputFile file;
    const int result = file.Open(path);
    if (result != FileOk)
        return result;
    // Filled apart from text, so that the caller's string keeps its old content on every failure.
    std::string content;
    try
    {
        content.resize(static_cast<std::size_t>(file.Size()));
    }
    catch (const std::bad_alloc&)
    {
        return RefuseOutOfMemory(file.Size());
    }
    std::size_t done = 0;
    while (done < content.size())
    {
        // A read may give fewer bytes than asked for, so each one continues at done. Bytes added
        // to the file after Open are not read.
        const std::int64_t n = file.Read(content.data() + done, content.size() - done);
        if (n < 0)
            return FileCannotOpen;
        if (n == 0) // the file shrank while we read it
            break;
        done += static_cast<std::size_t>(n);
    }
    content.resize(done);
    text = std::move(content);
    ClearFileError();
    return FileOk;
}

int WriteTextFileAtomically(const std::string& path, std::string_view text)
{
    if (!PathFits(path))
        return PathTooLong();
    Platform::TOutputFile file;
    int result = file.Create(path);
    if (result == FileOk)
        result = file.Write(text.data(), text.size());
    if (result == FileOk)
        result = file.Commit();
    return result;
}

TTextFileWriter::TTextFileWriter() : File(std::make_unique<Platform::TOutputFile>())
{
}

// Here, where the file's type is complete, so that the pointer can delete it.
TTextFileWriter::~TTextFileWriter() = default;

int TTextFileWriter::Create(const std::string& path)
{
    Buffer.clear();
    Result = PathFits(path) ? File->Create(path) : PathTooLong();
    if (Result == FileOk)
    {
        try
        {
            // A quarter block of slack: a piece of up to 65536 bytes, appended while the buffer is
            // below 262144, fits without a reallocation.
            Buffer.reserve(BlockSize + BlockSize / 4);
        }
        catch (const std::bad_alloc&)
        {
            Result = RefuseOutOfMemory(BlockSize);
        }
    }
    return Result;
}

int TTextFileWriter::Flush(bool force)
{
    // The first failure stays in Result, so later calls write nothing and return it again until
    // the next Create.
    if (Result == FileOk && (force || Buffer.size() >= BlockSize))
    {
        Result = File->Write(Buffer.data(), Buffer.size());
        Buffer.clear();
    }
    return Result;
}

int TTextFileWriter::Commit()
{
    // The return value can be dropped because Flush leaves it in Result, which decides whether the
    // target is replaced.
    Flush(true);
    if (Result == FileOk)
        Result = File->Commit();
    return Result;
}
