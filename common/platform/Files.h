#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The operating system's side of the file layer. Everything that differs between POSIX and Windows lives
// behind these few operations; each failure sets LastFileError with the system's reason.
namespace Platform
{
// A regular file opened for reading.
class TInputFile
{
  public:
    TInputFile() = default;
    TInputFile(const TInputFile&) = delete;
    TInputFile& operator=(const TInputFile&) = delete;
    ~TInputFile();

    // FileOk; FileCannotOpen (missing, no right, a folder, a device) or FileRefused (larger than
    // MaxTextFileSize, or not a regular file). The path's length is checked by the caller.
    int Open(const std::string& path);
    std::uint64_t Size() const
    {
        return FileSize;
    }
    // Up to size bytes into buffer: the count read, 0 at the end of the file, or -1 with the error set.
    std::int64_t Read(char* buffer, std::size_t size);

  private:
    std::intptr_t Handle = -1;
    std::uint64_t FileSize = 0;
};

// A new file that replaces its target atomically: until Commit succeeds the target keeps its old bytes, and
// an abandoned file (destroyed before Commit) leaves nothing behind.
class TOutputFile
{
  public:
    TOutputFile() = default;
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;
    ~TOutputFile();

    // Follows a link at path to its final target, refuses folders, devices, FIFOs and sockets, and creates
    // the temporary file in the target's folder: FileOk or FileCannotOpen.
    int Create(const std::string& path);
    int Write(const char* data, std::size_t size); // FileOk or FileCannotOpen
    // Flushes the bytes to the disk, gives the file the target's mode and puts it in the target's place.
    int Commit();
    // Creates and removes a named file in the target's folder, as the save will: FileOk or FileCannotOpen.
    int Probe();

  private:
    void Abandon();

    std::intptr_t Handle = -1;
    std::string Target;    // the final target, with every link followed
    std::string Temporary; // the temporary name in the target's folder, empty while the file has none
    std::string Folder;    // the target's folder
};

// The final target of path: every symbolic link at its end followed, relative links taken from the link's
// folder. A path that is no link stays as it is. FileOk, or FileCannotOpen for a loop of links.
int FinalTarget(const std::string& path, std::string& target);

// Asks the system to back a large block of memory that is about to be filled with large pages, which
// cost one page fault per 2 MB instead of one per 4 kB. Only a hint: nothing changes where it is not taken.
void PreferLargePages(void* block, std::size_t size);

// The system's own words for a system error code.
std::string SystemErrorText(int code);
} // namespace Platform
