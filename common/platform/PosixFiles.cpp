/*
 * Reads regular files and saves new ones on POSIX systems, replacing a target only by a rename
 * from a temporary file in the same folder. A save runs Create, then Write as often as needed,
 * then Commit; a failing step calls Abandon, and so does the destructor, so the target keeps its
 * old bytes until the rename. Create prefers a file without a name, which Commit links into the
 * folder just before the rename, and falls back to a named one. Temporary names are passed to
 * SetPendingTemporary while they exist, so that a stop request can remove them. Failed system
 * calls reach LastFileError through SystemFailed.
 */
#include "common/platform/Files.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "common/FileError.h"
#include "common/platform/Interrupt.h"

namespace Platform
{
namespace
{
// Symbolic links followed at most, as the system's own limit for a path.
constexpr int MaxLinks = 40;

// Temporary files of a save that could not use an unnamed file, and unnamed ones for the instant of their
// rename, are called ".glem-<pid>-<number>.tmp":
// short, so that they fit beside a target of any legal name length, and recognisable, so that the next
// save into that folder removes those whose process has ended.
constexpr std::string_view TemporaryPrefix = ".glem-";
constexpr std::string_view TemporarySuffix = ".tmp";

// Sorts an errno value into the kinds of problem a message can tell apart. Codes without a kind
// become SystemFailure; SystemFailed stores the number beside the kind, so the system's reason is
// kept.
FileProblem ProblemOf(int code)
{
    switch (code)
    {
    case ENOENT:
    case ENOTDIR:
        return FileProblem::NotFound;
    case EACCES:
    case EPERM:
        return FileProblem::PermissionDenied;
    case EROFS:
        return FileProblem::ReadOnlyFilesystem;
    case ENOSPC:
    case EDQUOT:
        return FileProblem::NoSpace;
    case ENAMETOOLONG:
        return FileProblem::NameTooLong;
    case EISDIR:
        return FileProblem::IsFolder;
    case ENXIO:
    case ENODEV:
        return FileProblem::NotRegularFile;
    case ENOMEM:
        return FileProblem::OutOfMemory;
    default:
        return FileProblem::SystemFailure;
    }
}

// The default argument is evaluated at the call, so a plain SystemFailed() has to follow the
// failing call directly. Where a cleanup comes between, the caller saves errno first and passes it
// in.
int SystemFailed(int code = errno)
{
    TFileError error;
    error.Problem = ProblemOf(code);
    error.SystemError = code;
    SetFileError(error);
    return FileCannotOpen;
}

// For refusals decided here without a failed system call, so no system code is set. The caller
// picks the result: reading returns FileRefused, saving FileCannotOpen.
int Refuse(FileProblem problem, int result)
{
    TFileError error;
    error.Problem = problem;
    SetFileError(error);
    return result;
}

// "a/b.txt" gives "a", "b.txt" gives "." and "/b.txt" gives "/", so the result can always be
// opened as a folder.
std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Join(const std::string& folder, std::string_view name)
{
    std::string path = folder;
    if (path.empty() || path.back() != '/')
        path += '/';
    path += name;
    return path;
}

std::string TemporaryName(unsigned attempt)
{
    static unsigned counter = 0;
    std::string name(TemporaryPrefix);
    name += std::to_string(::getpid());
    name += '-';
    // The shift leaves the low eight bits of the time part zero, so there the number comes from
    // the counter: early calls within one second still differ. The time part separates a later
    // process that gets the same pid.
    name += std::to_string((++counter + attempt) ^ (static_cast<unsigned>(::time(nullptr)) << 8));
    name += TemporarySuffix;
    return name;
}

// Removes the named temporaries that earlier saves into folder left when their process was killed.
void RemoveStaleTemporaries(const std::string& folder)
{
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr)
        return;
    while (const dirent* entry = ::readdir(listing))
    {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(TemporaryPrefix) || !name.ends_with(TemporarySuffix))
            continue;
        const std::string_view rest = name.substr(TemporaryPrefix.size());
        long pid = 0;
        std::size_t i = 0;
        // For ".glem-1234-57.tmp" rest is "1234-57.tmp": the loop ends with pid 1234 and i at 4,
        // where the '-' has to stand. Names of another shape are left alone.
        for (; i < rest.size() && rest[i] >= '0' && rest[i] <= '9' && pid < 1'000'000'000; ++i)
            pid = pid * 10 + (rest[i] - '0');
        if (i == 0 || i >= rest.size() || rest[i] != '-' || pid <= 0)
            continue;
        // Signal 0 sends nothing and only asks whether the process exists. Only ESRCH proves it
        // gone; EPERM means it runs under another user, so its file stays.
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            ::unlinkat(::dirfd(listing), entry->d_name, 0);
    }
    ::closedir(listing);
}

// An unnamed file in the folder, which the system removes by itself if the process dies; it needs the
// kernel's O_TMPFILE and /proc to give it a name later.
int OpenUnnamed(const std::string& folder)
{
#if defined(O_TMPFILE)
    static const bool procAvailable = ::access("/proc/self/fd", X_OK) == 0;
    if (!procAvailable)
    {
        // Reported as an unsupported feature, so that Create falls back to a named file: without
        // /proc, Commit could not give the unnamed one a name.
        errno = EOPNOTSUPP;
        return -1;
    }
    return ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#else
    (void)folder;
    errno = EOPNOTSUPP;
    return -1;
#endif
}

// Tells a system without unnamed files from a real failure. Kernels that don't know O_TMPFILE
// answer EISDIR, file systems without it EOPNOTSUPP. Other codes, such as EACCES, are reported
// without trying a named file.
bool UnnamedUnsupported(int code)
{
    return code == EOPNOTSUPP || code == EISDIR || code == EINVAL;
}

int OpenNamed(const std::string& folder, std::string& temporary)
{
    for (unsigned attempt = 0; attempt < 100; ++attempt)
    {
        temporary = Join(folder, TemporaryName(attempt));
        // O_EXCL makes the open fail with EEXIST instead of taking over a file that is already
        // there; only that failure is worth another name.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
        {
            // A name that was not created must not stay in temporary, or Abandon would unlink a
            // file that is not ours.
            if (fd < 0)
                temporary.clear();
            else
                SetPendingTemporary(temporary.c_str()); // removed by a request that ends the process
            return fd;
        }
    }
    temporary.clear();
    errno = EEXIST;
    return -1;
}
} // namespace

void PreferLargePages(void* block, std::size_t size)
{
#if defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t LargePage = std::uintptr_t(2) << 20;
    // The start is rounded up and the end down to 2 MB, so that only whole large pages inside the
    // block are named. A block at 3 MB of 6 MB gives 4 to 8 MB; one at 1 MB of 2 MB gives nothing.
    const auto begin = (reinterpret_cast<std::uintptr_t>(block) + LargePage - 1) & ~(LargePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + size) & ~(LargePage - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)block;
    (void)size;
#endif
}

std::string SystemErrorText(int code)
{
    return std::generic_category().message(code);
}

int FinalTarget(const std::string& path, std::string& target)
{
    std::string current = path;
    for (int links = 0; links <= MaxLinks; ++links)
    {
        struct stat info
        {
        };
        // A path that lstat can't find is also final, so a save can create a new file, even where
        // a link points to nothing yet.
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        {
            target = current;
            return FileOk;
        }
        char buffer[PATH_MAX];
        const ssize_t length = ::readlink(current.c_str(), buffer, sizeof buffer);
        if (length < 0)
            return SystemFailed();
        // readlink cuts a long target without an error, so a full buffer may hold only part of it
        // and is refused.
        if (static_cast<std::size_t>(length) >= sizeof buffer)
            return SystemFailed(ENAMETOOLONG);
        const std::string link(buffer, static_cast<std::size_t>(length));
        // With /a/b linking to c/d the next path is /a/c/d; an absolute link replaces the path
        // entirely.
        current = link.front() == '/' ? link : Join(FolderOf(current), link);
    }
    // Reached when the path is still a link after 40 have been followed.
    return SystemFailed(ELOOP);
}

TInputFile::~TInputFile()
{
    if (Handle >= 0)
        ::close(static_cast<int>(Handle));
}

int TInputFile::Open(const std::string& path)
{
    // O_NONBLOCK keeps a FIFO from blocking the open; it is refused right after.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return SystemFailed();
    // Stored before the checks, so that the destructor closes the descriptor of a refused file
    // too.
    Handle = fd;
    struct stat info
    {
    };
    // Asks the open descriptor rather than the path, so the checks hold for the very file that
    // will be read.
    if (::fstat(fd, &info) != 0)
        return SystemFailed();
    if (S_ISDIR(info.st_mode))
        return Refuse(FileProblem::IsFolder, FileRefused);
    if (!S_ISREG(info.st_mode))
        return Refuse(FileProblem::NotRegularFile, FileRefused);
    FileSize = static_cast<std::uint64_t>(info.st_size);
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

std::int64_t TInputFile::Read(char* buffer, std::size_t size)
{
    for (;;)
    {
        // May return fewer bytes than asked before the end of the file; only 0 marks the end. A
        // read interrupted by a signal is repeated.
        const ssize_t n = ::read(static_cast<int>(Handle), buffer, size);
        if (n >= 0)
            return n;
        if (errno != EINTR)
        {
            SystemFailed();
            return -1;
        }
    }
}

TOutputFile::~TOutputFile()
{
    Abandon();
}

// Can be called repeatedly: the handle and the name are reset once released. The pending name is
// withdrawn only after the unlink, so a stop request in between can still remove the file.
void TOutputFile::Abandon()
{
    if (Handle >= 0)
        ::close(static_cast<int>(Handle));
    Handle = -1;
    if (!Temporary.empty())
        ::unlink(Temporary.c_str());
    Temporary.clear();
    SetPendingTemporary(nullptr);
}

int TOutputFile::Create(const std::string& path)
{
    Abandon();
    if (path.empty())
        return SystemFailed(ENOENT);
    if (FinalTarget(path, Target) != FileOk)
        return FileCannotOpen;
    struct stat info
    {
    };
    // A missing target is no failure, since the save then creates it.
    if (::stat(Target.c_str(), &info) == 0)
    {
        // A rename over a device, a FIFO or a socket would replace it by a plain file.
        if (S_ISDIR(info.st_mode))
            return Refuse(FileProblem::IsFolder, FileCannotOpen);
        if (!S_ISREG(info.st_mode))
            return Refuse(FileProblem::NotRegularFile, FileCannotOpen);
    }
    else if (errno != ENOENT)
        return SystemFailed();
    Folder = FolderOf(Target);
    struct stat folderInfo
    {
    };
    if (::stat(Folder.c_str(), &folderInfo) != 0)
        return SystemFailed();
    if (!S_ISDIR(folderInfo.st_mode))
        return SystemFailed(ENOTDIR);
    const long nameMax = ::pathconf(Folder.c_str(), _PC_NAME_MAX);
    const std::size_t nameLength = NameOf(Target).size();
    if (nameLength == 0)
        return Refuse(FileProblem::IsFolder, FileCannotOpen);
    // Checked now because the temporary name is short and would be accepted: a target name that is
    // too long would otherwise fail only at the rename, after all the data was written.
    if (nameLength > static_cast<std::size_t>(nameMax > 0 ? nameMax : NAME_MAX))
        return SystemFailed(ENAMETOOLONG);

    RemoveStaleTemporaries(Folder);
    int fd = OpenUnnamed(Folder);
    if (fd < 0 && UnnamedUnsupported(errno))
        fd = OpenNamed(Folder, Temporary);
    if (fd < 0)
        return SystemFailed();
    Handle = fd;
    return FileOk;
}

// A write may take only part of the data: of 10000 bytes with 4096 taken, the loop goes on with
// 5904. After a failure the handle is gone, so a later Commit fails as well and the target stays
// as it was.
int TOutputFile::Write(const char* data, std::size_t size)
{
    while (size > 0)
    {
        const ssize_t n = ::write(static_cast<int>(Handle), data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            // Taking no bytes sets no errno, so it is reported as a full disk; the code is saved
            // before Abandon's own calls can change errno.
            const int code = n < 0 ? errno : ENOSPC;
            Abandon();
            return SystemFailed(code);
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return FileOk;
}

int TOutputFile::Commit()
{
    const int fd = static_cast<int>(Handle);
    // A replaced file keeps its own mode; a new one has the mode a plain create gives it.
    struct stat info
    {
    };
    // The mask drops the file type and keeps the permission bits: 0100640 becomes 0640.
    if (::stat(Target.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        ::fchmod(fd, info.st_mode & 07777) != 0)
    {
        const int code = errno;
        Abandon();
        return SystemFailed(code);
    }
    // The data has to be on the disk before the rename, or a crash could leave the target's name
    // on a file with missing contents.
    if (::fsync(fd) != 0)
    {
        const int code = errno;
        Abandon();
        return SystemFailed(code);
    }
    if (Temporary.empty())
    {
        // The unnamed file gets a short name for the instant of the rename.
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        for (unsigned attempt = 0; attempt < 100 && Temporary.empty(); ++attempt)
        {
            std::string name = Join(Folder, TemporaryName(attempt));
            // linkat never replaces an existing name, so it can't put the file straight over the
            // target; a taken name gives EEXIST and the next one is tried.
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            {
                Temporary = std::move(name);
                SetPendingTemporary(Temporary.c_str());
            }
            else if (errno != EEXIST)
                break;
        }
        if (Temporary.empty())
        {
            const int code = errno;
            Abandon();
            return SystemFailed(code);
        }
    }
    if (::rename(Temporary.c_str(), Target.c_str()) != 0)
    {
        const int code = errno;
        Abandon();
        return SystemFailed(code);
    }
    // After the rename the temporary name no longer exists, so Abandon must not try to unlink it.
    Temporary.clear();
    SetPendingTemporary(nullptr);
    const bool closed = ::close(fd) == 0;
    // Kept here because opening the folder below may overwrite errno.
    const int closeCode = errno;
    Handle = -1;
    // The folder's entry is made durable as well, so that a crash right after the save keeps the new file.
    const int folderFd = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The results are ignored: the target is already replaced, and a folder that can't be opened
    // or flushed doesn't fail the save.
    if (folderFd >= 0)
    {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    if (!closed)
        return SystemFailed(closeCode);
    ClearFileError();
    return FileOk;
}

// Needs a Create that got as far as setting Folder; with an empty Folder, Join would name a file
// in the root folder. The local name leaves Temporary, and with it the file being written,
// untouched.
int TOutputFile::Probe()
{
    std::string name;
    const int fd = OpenNamed(Folder, name);
    if (fd < 0)
        return SystemFailed();
    ::close(fd);
    ::unlink(name.c_str());
    SetPendingTemporary(nullptr);
    return FileOk;
}
} // namespace Platform
