/*
 * Reads text files and saves them through a temporary file in the target's folder that takes the
 * target's place at the end. TInputFile::Open refuses what is no disk file or is too large, and
 * Read then hands out the bytes. A save runs in the order Create, Write as often as needed,
 * Commit; a failed Write or Commit deletes the temporary through Abandon, as the destructor does
 * for a save that was not committed. Failures are recorded with SetFileError and come back as a
 * result code, or as -1 from Read. Handles are held as integers, where -1 means none.
 */
#include "common/platform/Files.h"
#include "common/platform/WindowsText.h"

#include <windows.h>

#include <string_view>

#include "common/FileError.h"
#include "common/platform/Interrupt.h"

namespace Platform
{
namespace
{
// Temporary files are called ".glem-<process id>-<number>.tmp": short, so that they fit beside a target of
// any legal name length, and recognisable, so that the next save into that folder removes those whose
// process has ended.
constexpr std::wstring_view TemporaryPrefix = L".glem-";
constexpr std::wstring_view TemporarySuffix = L".tmp";
// The longest name of one file or folder that the file systems of Windows take, in UTF-16 units.
constexpr std::size_t MaxNameUnits = 255;

HANDLE AsHandle(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

std::intptr_t AsInt(HANDLE handle)
{
    return handle == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<std::intptr_t>(handle);
}

// Sorts a system error code into the problem shown to the user; a code not listed becomes
// SystemFailure, and SystemFailed still records its number.
FileProblem ProblemOf(DWORD code)
{
    switch (code)
    {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
        return FileProblem::NotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return FileProblem::PermissionDenied;
    case ERROR_WRITE_PROTECT:
        return FileProblem::ReadOnlyFilesystem;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return FileProblem::NoSpace;
    case ERROR_FILENAME_EXCED_RANGE:
        return FileProblem::NameTooLong;
    case ERROR_DIRECTORY:
        return FileProblem::IsFolder;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return FileProblem::OutOfMemory;
    default:
        return FileProblem::SystemFailure;
    }
}

// The default argument is evaluated at the call, so it takes the error of the last system call
// before it. Where clean-up comes in between, as in Write and Commit, the code must be saved first
// and passed in.
int SystemFailed(DWORD code = ::GetLastError())
{
    TFileError error;
    error.Problem = ProblemOf(code);
    error.SystemError = static_cast<int>(code);
    SetFileError(error);
    return FileCannotOpen;
}

// For refusals decided here rather than by the system: no system error code is filled in, and the
// caller chooses the result.
int Refuse(FileProblem problem, int result)
{
    TFileError error;
    error.Problem = problem;
    SetFileError(error);
    return result;
}

bool IsSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

// The part of path before its last separator or drive colon: "C:\a\b.txt" gives "C:\a", and
// "b.txt" gives ".". For "C:\b.txt" it is "C:", to which Join adds the backslash again.
std::wstring FolderOf(const std::wstring& path)
{
    std::size_t slash = path.size();
    while (slash > 0 && !IsSeparator(path[slash - 1]) && path[slash - 1] != L':')
        --slash;
    if (slash == 0)
        return L".";
    // "C:b.txt" is relative to the current folder of drive C. Without the dot, Join would turn
    // "C:" into "C:\" and so name the root instead.
    if (path[slash - 1] == L':')
        return path.substr(0, slash) + L".";
    // A lone leading separator is kept: cut down to an empty string, the root would become the
    // current folder.
    return slash == 1 ? path.substr(0, 1) : path.substr(0, slash - 1);
}

// Splits at the same place as FolderOf; empty when path ends in a separator or colon.
std::wstring NameOf(const std::wstring& path)
{
    std::size_t slash = path.size();
    while (slash > 0 && !IsSeparator(path[slash - 1]) && path[slash - 1] != L':')
        --slash;
    return path.substr(slash);
}

std::wstring Join(const std::wstring& folder, std::wstring_view name)
{
    std::wstring path = folder;
    if (!path.empty() && !IsSeparator(path.back()))
        path += L'\\';
    path += name;
    return path;
}

std::wstring TemporaryName(unsigned attempt)
{
    static unsigned counter = 0;
    std::wstring name(TemporaryPrefix);
    name += std::to_wstring(::GetCurrentProcessId());
    name += L'-';
    // The counter fills the low bits and the clock the bits from the ninth up. With a tick count
    // of 1000, the first call gives 256000 ^ 1 = 256001; a retry at the same tick has counter 2
    // and attempt 1, so 256003.
    name += std::to_wstring((++counter + attempt) ^ (static_cast<unsigned>(::GetTickCount()) << 8));
    name += TemporarySuffix;
    return name;
}

bool ProcessEnded(DWORD id)
{
    const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    // An invalid parameter means that no process has this id. Other failures, such as denied
    // access, count as still running, so that its files are kept.
    if (process == nullptr)
        return ::GetLastError() == ERROR_INVALID_PARAMETER;
    DWORD exitCode = 0;
    // A process that has ended can still be opened while someone holds a handle to it, so its exit
    // code is asked as well.
    const bool ended = ::GetExitCodeProcess(process, &exitCode) && exitCode != STILL_ACTIVE;
    ::CloseHandle(process);
    return ended;
}

// Removes the temporaries that earlier saves into folder left when their process was ended.
void RemoveStaleTemporaries(const std::wstring& folder)
{
    WIN32_FIND_DATAW entry{};
    const HANDLE search = ::FindFirstFileW(Join(folder, L".glem-*.tmp").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do
    {
        const std::wstring_view name = entry.cFileName;
        // The search also matches short 8.3 names, so the long name is checked again before the
        // prefix is cut off. In this loop, continue still moves on to the next entry.
        if (!name.starts_with(TemporaryPrefix) || !name.ends_with(TemporarySuffix))
            continue;
        const std::wstring_view rest = name.substr(TemporaryPrefix.size());
        unsigned long id = 0;
        std::size_t i = 0;
        for (; i < rest.size() && rest[i] >= L'0' && rest[i] <= L'9' && id < 1'000'000'000; ++i)
            id = id * 10 + static_cast<unsigned long>(rest[i] - L'0');
        // For ".glem-1234-77.tmp" rest is "1234-77.tmp": the loop ends with id 1234 and i 4, where
        // the "-" stands. A name without digits or without that "-" is not ours and stays.
        if (i == 0 || i >= rest.size() || rest[i] != L'-')
            continue;
        if (ProcessEnded(static_cast<DWORD>(id)))
            ::DeleteFileW(Join(folder, name).c_str());
    } while (::FindNextFileW(search, &entry));
    ::FindClose(search);
}

// CREATE_NEW fails if the name is taken, so an existing file is not overwritten; that failure
// alone leads to another name. On success temporary holds the path, on failure it is empty and the
// last error tells why. The share mode of 0 keeps others from opening the file until the handle is
// closed.
HANDLE OpenNamed(const std::wstring& folder, std::wstring& temporary, DWORD flags)
{
    for (unsigned attempt = 0; attempt < 100; ++attempt)
    {
        temporary = Join(folder, TemporaryName(attempt));
        const HANDLE file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL | flags, nullptr);
        if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS)
        {
            if (file == INVALID_HANDLE_VALUE)
                temporary.clear();
            return file;
        }
    }
    temporary.clear();
    ::SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

// The path of an open file as the system sees it, without the "\\?\" prefix that the call adds.
std::wstring FinalPathOf(HANDLE file)
{
    wchar_t buffer[MAX_PATH * 4];
    const DWORD length = ::GetFinalPathNameByHandleW(file, buffer, static_cast<DWORD>(std::size(buffer)), 0);
    if (length == 0 || length >= std::size(buffer))
        return std::wstring();
    std::wstring path(buffer, length);
    // Tested before the shorter prefix, which matches these paths too: "\\?\UNC\server\share\f"
    // becomes "\\server\share\f".
    if (path.starts_with(L"\\\\?\\UNC\\"))
        return L"\\\\" + path.substr(8);
    if (path.starts_with(L"\\\\?\\"))
        return path.substr(4);
    return path;
}
} // namespace

void PreferLargePages(void*, std::size_t)
{
    // Large pages on Windows need a privilege that a user's program does not have.
}

std::string SystemErrorText(int code)
{
    char* text = nullptr;
    // With ALLOCATE_BUFFER the call allocates the text and stores its address in text, hence the
    // cast; LocalFree releases it. IGNORE_INSERTS leaves placeholders such as %1 as they are,
    // since no values are passed for them.
    const DWORD length = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(code), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
        reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = length > 0 && text != nullptr ? std::string(text, length) : std::string();
    if (text != nullptr)
        ::LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    return message.empty() ? "system error " + std::to_string(code) : message;
}

// Sets target to path at first, and replaces it only when path is a reparse point whose final path
// can be found.
int FinalTarget(const std::string& path, std::string& target)
{
    target = path;
    const std::wstring wide = Widen(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        return FileOk;
    // A symbolic link: the system follows it on open, and tells where it ended.
    const HANDLE file = ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // A link to a missing file is no failure: target remains the link's own path.
    if (file == INVALID_HANDLE_VALUE)
        return ::GetLastError() == ERROR_FILE_NOT_FOUND ? FileOk : SystemFailed();
    const std::wstring final = FinalPathOf(file);
    ::CloseHandle(file);
    if (!final.empty())
        target = Narrow(final);
    return FileOk;
}

TInputFile::~TInputFile()
{
    if (Handle != -1)
        ::CloseHandle(AsHandle(Handle));
}

int TInputFile::Open(const std::string& path)
{
    const std::wstring wide = Widen(path);
    // Asked before opening, because CreateFileW refuses a folder with "access denied", which would
    // be reported as a lack of permission.
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return Refuse(FileProblem::IsFolder, FileRefused);
    // Without FILE_SHARE_DELETE, the file cannot be deleted, renamed or replaced while it is open
    // here, not even by a Commit to the same path.
    const HANDLE file = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return SystemFailed();
    // Stored before the checks below, so that the destructor closes the file when one of them
    // refuses it.
    Handle = AsInt(file);
    // Devices such as NUL or CON, and pipes, are no files of ours.
    if (::GetFileType(file) != FILE_TYPE_DISK)
        return Refuse(FileProblem::NotRegularFile, FileRefused);
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file, &size))
        return SystemFailed();
    FileSize = static_cast<std::uint64_t>(size.QuadPart);
    if (FileSize > MaxTextFileSize)
    {
        TFileError error;
        error.Problem = FileProblem::TooLarge;
        error.Amount = FileSize;
        SetFileError(error);
        return FileRefused;
    }
    return FileOk;
}

// Makes one request of at most 1 GiB, as the system counts in 32 bits. The result may be less than
// size; 0 means the end of the file, and -1 a failure that has been recorded.
std::int64_t TInputFile::Read(char* buffer, std::size_t size)
{
    const DWORD request = static_cast<DWORD>(size < (1u << 30) ? size : (1u << 30));
    DWORD read = 0;
    if (!::ReadFile(AsHandle(Handle), buffer, request, &read, nullptr))
    {
        SystemFailed();
        return -1;
    }
    return static_cast<std::int64_t>(read);
}

TOutputFile::~TOutputFile()
{
    Abandon();
}

// Closes before deleting, since the file was opened without sharing and could not be deleted while
// open. Calling it again, or after a Commit, finds no handle and no name and deletes nothing.
void TOutputFile::Abandon()
{
    if (Handle != -1)
        ::CloseHandle(AsHandle(Handle));
    Handle = -1;
    if (!Temporary.empty())
        ::DeleteFileW(Widen(Temporary).c_str());
    Temporary.clear();
    SetPendingTemporary(nullptr);
}

int TOutputFile::Create(const std::string& path)
{
    // Drops a save that was begun and not committed, so the object can be used again.
    Abandon();
    if (path.empty())
        return SystemFailed(ERROR_FILE_NOT_FOUND);
    // Links are followed first, so that the temporary lies beside the real file and Commit
    // replaces that file rather than the link.
    if (FinalTarget(path, Target) != FileOk)
        return FileCannotOpen;
    const std::wstring target = Widen(Target);
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
    {
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            return Refuse(FileProblem::IsFolder, FileCannotOpen);
        // A device name such as NUL, or a pipe, would not be a file once the save is done.
        const HANDLE existing = ::CreateFileW(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                              OPEN_EXISTING, 0, nullptr);
        // A target that cannot be opened is not refused here; the save goes on.
        if (existing != INVALID_HANDLE_VALUE)
        {
            const DWORD type = ::GetFileType(existing);
            ::CloseHandle(existing);
            if (type != FILE_TYPE_DISK)
                return Refuse(FileProblem::NotRegularFile, FileCannotOpen);
        }
    }
    const std::wstring folder = FolderOf(target);
    const DWORD folderAttributes = ::GetFileAttributesW(folder.c_str());
    if (folderAttributes == INVALID_FILE_ATTRIBUTES)
        return SystemFailed();
    if ((folderAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return SystemFailed(ERROR_PATH_NOT_FOUND);
    const std::wstring name = NameOf(target);
    if (name.empty())
        return Refuse(FileProblem::IsFolder, FileCannotOpen);
    // Checked now because the temporary's short name would be accepted, and the target's length
    // would come to light only at Commit, after all the writing.
    if (name.size() > MaxNameUnits)
        return SystemFailed(ERROR_FILENAME_EXCED_RANGE);
    Folder = Narrow(folder);

    RemoveStaleTemporaries(folder);
    std::wstring temporary;
    const HANDLE file = OpenNamed(folder, temporary, 0);
    if (file == INVALID_HANDLE_VALUE)
        return SystemFailed();
    Handle = AsInt(file);
    Temporary = Narrow(temporary);
    // The name is copied into a buffer of the callee, so Temporary may change afterwards.
    SetPendingTemporary(Temporary.c_str()); // removed by a request that ends the process
    return FileOk;
}

int TOutputFile::Write(const char* data, std::size_t size)
{
    while (size > 0)
    {
        // The system's count has 32 bits, so large data goes in parts: 2.5 GiB is asked for as 1,
        // 1 and 0.5 GiB when each part is written whole.
        const DWORD request = static_cast<DWORD>(size < (1u << 30) ? size : (1u << 30));
        DWORD written = 0;
        if (!::WriteFile(AsHandle(Handle), data, request, &written, nullptr) || written == 0)
        {
            // Read before Abandon, whose own system calls may change the last error. If nothing
            // was written and no error was left, a full disk is reported instead of a success
            // code.
            const DWORD code =
                written == 0 && ::GetLastError() == ERROR_SUCCESS ? ERROR_DISK_FULL : ::GetLastError();
            Abandon();
            return SystemFailed(code);
        }
        data += written;
        size -= written;
    }
    return FileOk;
}

int TOutputFile::Commit()
{
    // The data must be on the disk before the temporary takes the target's name; otherwise a power
    // cut could leave the new name with incomplete contents.
    if (!::FlushFileBuffers(AsHandle(Handle)))
    {
        const DWORD code = ::GetLastError();
        Abandon();
        return SystemFailed(code);
    }
    ::CloseHandle(AsHandle(Handle));
    // Marks the handle as closed, so that Abandon does not close it again if the replacement
    // fails.
    Handle = -1;
    const std::wstring target = Widen(Target);
    const std::wstring temporary = Widen(Temporary);
    // ReplaceFileW keeps the old file's attributes and permissions; a new target is simply moved into place.
    bool done = ::GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES &&
                ::ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                               nullptr, nullptr);
    // Reached for a new target and also when ReplaceFileW failed; the move then replaces the old
    // file without carrying over its attributes.
    if (!done)
        done = ::MoveFileExW(temporary.c_str(), target.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!done)
    {
        const DWORD code = ::GetLastError();
        Abandon();
        return SystemFailed(code);
    }
    // The temporary has become the target, so Abandon must have nothing left to delete.
    Temporary.clear();
    SetPendingTemporary(nullptr);
    ClearFileError();
    return FileOk;
}

// Tests whether a file can be created in the folder found by Create, by making an empty one that
// the system deletes on closing. The temporary of a save in progress is left alone.
int TOutputFile::Probe()
{
    std::wstring name;
    const HANDLE file = OpenNamed(Widen(Folder), name, FILE_FLAG_DELETE_ON_CLOSE);
    if (file == INVALID_HANDLE_VALUE)
        return SystemFailed();
    ::CloseHandle(file);
    return FileOk;
}
} // namespace Platform
