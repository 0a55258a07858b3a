// Saves through the file layer on a real disk: links, special files, long names, killed saves, a full
// disk, a read-only file system and a folder without write permission. Everything happens in a folder
// of the test's own; the mounts happen in a private mount namespace of a child process. On Windows the
// layer of its own is checked instead: UTF-8 paths with Cyrillic names, replacing, the path rule, and a
// target that the system does not let go.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#ifdef _WIN32
#include <windows.h>
#else
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "common/FileError.h"
#include "common/OutputCheck.h"
#include "common/TextFile.h"
#include "common/platform/Process.h"
#include "tests/NodeSkip.h"
#include "tests/TempFolder.h"

namespace fs = std::filesystem;

namespace
{
std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

#ifndef _WIN32
// Runs body in a child process and gives its exit status, or -1 when it did not end normally.
int InChild(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(body());
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
#endif

class SaveTest : public ::testing::Test
{
  protected:
    std::vector<std::string> Listing(const fs::path& folder) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(Utf8Text(entry.path().filename()));
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string In(const std::string& name) const
    {
        return (Folder / name).string();
    }
    TTempFolder Temp{"glem-save"};
    fs::path Folder = Temp.Path();
};

using Names = std::vector<std::string>;
} // namespace

#ifndef _WIN32
// A link keeps being a link, and its final target gets the new bytes, whether the link is relative,
// absolute, a chain, or points at a file that does not exist yet.
TEST_F(SaveTest, LinksAreWrittenThroughAndStayLinks)
{
    fs::create_directories(Folder / "sub");
    std::ofstream(Folder / "sub" / "target.pat") << "old";
    fs::create_symlink("sub/target.pat", Folder / "relative.pat");
    fs::create_symlink(Folder / "sub" / "target.pat", Folder / "absolute.pat");
    fs::create_symlink("relative.pat", Folder / "chain.pat");
    fs::create_symlink("sub/new.pat", Folder / "dangling.pat");
    fs::create_symlink("target.pat", Folder / "sub" / "inner.pat");
    fs::create_symlink("sub/inner.pat", Folder / "through.pat");
    struct Case
    {
        const char* link;
        const char* target;
    };
    const Case cases[] = {{"relative.pat", "sub/target.pat"},
                          {"absolute.pat", "sub/target.pat"},
                          {"chain.pat", "sub/target.pat"},
                          {"dangling.pat", "sub/new.pat"},
                          {"through.pat", "sub/target.pat"}};
    for (const Case& c : cases)
    {
        const std::string text = std::string("new through ") + c.link;
        ASSERT_EQ(WriteTextFileAtomically(In(c.link), text), FileOk) << c.link;
        EXPECT_TRUE(fs::is_symlink(Folder / c.link)) << c.link;
        EXPECT_EQ(FileBytes(Folder / c.target), text) << c.link;
        EXPECT_EQ(CheckOutput(In(c.link)), FileOk) << c.link;
    }
    EXPECT_EQ(Listing(Folder),
              (Names{"absolute.pat", "chain.pat", "dangling.pat", "relative.pat", "sub", "through.pat"}));
    EXPECT_EQ(Listing(Folder / "sub"), (Names{"inner.pat", "new.pat", "target.pat"}));
    // A loop of links is no file at all.
    fs::create_symlink("loop-b.pat", Folder / "loop-a.pat");
    fs::create_symlink("loop-a.pat", Folder / "loop-b.pat");
    EXPECT_EQ(WriteTextFileAtomically(In("loop-a.pat"), "x"), FileCannotOpen);
    EXPECT_TRUE(fs::is_symlink(Folder / "loop-a.pat"));
}

// A FIFO, a socket or a device, named directly or through a link, is never replaced by a plain file.
TEST_F(SaveTest, FifosSocketsAndDevicesAreRefused)
{
    GLEM_SKIP_UNDER_NODE("FIFO, socket or device");
    ASSERT_EQ(::mkfifo(In("fifo.pat").c_str(), 0600), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = In("socket.pat");
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The null device's numbers, made in the test's own folder: writing to it would lose nothing.
    const bool device = ::mknod(In("device.pat").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    fs::create_symlink("fifo.pat", Folder / "to-fifo.pat");
    std::vector<std::string> names = {"fifo.pat", "socket.pat", "to-fifo.pat"};
    if (device)
        names.push_back("device.pat");
    for (const std::string& name : names)
    {
        EXPECT_EQ(WriteTextFileAtomically(In(name), "x"), FileCannotOpen) << name;
        EXPECT_EQ(LastFileError().Problem, FileProblem::NotRegularFile) << name;
        EXPECT_EQ(CheckOutput(In(name)), FileCannotOpen) << name;
        EXPECT_EQ(LastFileError().Problem, FileProblem::NotRegularFile) << name;
    }
    EXPECT_TRUE(fs::is_fifo(Folder / "fifo.pat"));
    EXPECT_TRUE(fs::is_socket(Folder / "socket.pat"));
    EXPECT_TRUE(!device || fs::is_character_file(Folder / "device.pat"));
    EXPECT_EQ(WriteTextFileAtomically(Folder.string(), "x"), FileCannotOpen);
    EXPECT_EQ(LastFileError().Problem, FileProblem::IsFolder);
    ::close(sock);
    EXPECT_EQ(Listing(Folder).size(), names.size());
}

// Names of the longest legal length save, since the temporary name does not grow with the target's; one
// byte more is refused with the system's reason.
TEST_F(SaveTest, NamesOfTheLongestLegalLengthSave)
{
    // 127 Cyrillic letters and a dot: 255 bytes in UTF-8, short enough in characters for the path rule.
    std::string cyrillic;
    for (int i = 0; i < 127; ++i)
        cyrillic += "ж";
    cyrillic += ".";
    ASSERT_EQ(cyrillic.size(), 255u);
    ASSERT_EQ(WriteTextFileAtomically(In(cyrillic), "cyrillic"), FileOk);
    EXPECT_EQ(FileBytes(Folder / cyrillic), "cyrillic");
    EXPECT_EQ(CheckOutput(In(cyrillic)), FileOk);
    EXPECT_EQ(WriteTextFileAtomically(In(cyrillic + "x"), "x"), FileCannotOpen);
    EXPECT_EQ(LastFileError().Problem, FileProblem::NameTooLong);
    EXPECT_EQ(CheckOutput(In(cyrillic + "x")), FileCannotOpen);
    EXPECT_EQ(LastFileError().Problem, FileProblem::NameTooLong);

    // 255 ASCII bytes, given relative to the working folder of a child so that the path fits.
    GLEM_SKIP_UNDER_NODE("child process for the rest");
    const std::string ascii(255, 'a');
    const int status = InChild([&] {
        if (::chdir(Folder.c_str()) != 0)
            return 10;
        if (CheckOutput(ascii) != FileOk)
            return 11;
        if (WriteTextFileAtomically(ascii, "first") != FileOk ||
            WriteTextFileAtomically(ascii, "second") != FileOk)
            return 12;
        if (WriteTextFileAtomically(ascii + "b", "x") != FileCannotOpen ||
            LastFileError().Problem != FileProblem::NameTooLong)
            return 13;
        return 0;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(FileBytes(Folder / ascii), "second");
    EXPECT_EQ(Listing(Folder), (Names{ascii, cyrillic}));
}

// A save killed at any moment leaves the old or the new file whole. The unnamed file has a short name
// for the instant of its rename; a kill in that instant leaves it, under the killed process's id, and the
// next save into the folder removes it.
TEST_F(SaveTest, KilledSavesLeaveNoTemporary)
{
    GLEM_SKIP_UNDER_NODE("child process to kill");
    const std::string path = In("big.pat");
    const std::string oldText(1 << 20, 'o');
    const std::string newText(8 << 20, 'n'); // 8 MB: long enough to be killed in the middle
    ASSERT_EQ(WriteTextFileAtomically(path, oldText), FileOk);
    ASSERT_GT(fs::space(Folder).available, 64u << 20);
    for (int round = 0; round < 40; ++round)
    {
        const pid_t child = ::fork();
        if (child == 0)
        {
            for (;;)
                WriteTextFileAtomically(path, newText);
        }
        ASSERT_GT(child, 0);
        ::usleep(static_cast<useconds_t>(1000 + (round * 7919) % 30000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const auto size = fs::file_size(path);
        ASSERT_TRUE(size == oldText.size() || size == newText.size()) << size;
        Names names = Listing(Folder);
        if (names.size() == 2)
        {
            // Caught between naming and renaming.
            const std::string prefix = ".glem-" + std::to_string(child) + "-";
            EXPECT_EQ(names[0].rfind(prefix, 0), 0u) << names[0] << ", round " << round;
            ASSERT_EQ(WriteTextFileAtomically(path, oldText), FileOk);
            names = Listing(Folder);
        }
        ASSERT_EQ(names, Names{"big.pat"}) << "round " << round;
    }
}

// A temporary that an earlier save left under a short name (where the system has no unnamed files) is
// removed by the next save into the folder, once its process has ended; a running save's stays.
TEST_F(SaveTest, NextSaveRemovesTemporariesOfEndedSaves)
{
    GLEM_SKIP_UNDER_NODE("child process");
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    const std::string stale = ".glem-" + std::to_string(ended) + "-1.tmp";
    const std::string running = ".glem-" + std::to_string(::getpid()) + "-1.tmp";
    std::ofstream(Folder / stale) << "left by a killed save";
    std::ofstream(Folder / running) << "a save in progress";
    std::ofstream(Folder / "user.tmp") << "not ours";
    ASSERT_EQ(WriteTextFileAtomically(In("a.cfg"), "x"), FileOk);
    EXPECT_EQ(Listing(Folder), (Names{running, "a.cfg", "user.tmp"}));
}

// A full disk, a read-only file system and a missing right each give the system's reason, keep the old
// file and leave nothing else. The mounts need a private mount namespace; without one the test is skipped.
TEST_F(SaveTest, FailedSavesGiveTheSystemsReason)
{
#if defined(__EMSCRIPTEN__)
    GLEM_SKIP_UNDER_NODE("child process and no mount");
#else
    // The unprivileged user of the last step has to reach the file through the test's private folder.
    fs::permissions(Folder,
                    fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                        fs::perms::others_exec,
                    fs::perm_options::add);
    const fs::path small = Folder / "small";
    fs::create_directories(small);
    const std::string path = (small / "keep.pat").string();
    enum : int
    {
        Passed = 0,
        NotPermitted = 77,
    };
    const int status = InChild([&]() -> int {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=256k") != 0)
            return NotPermitted;
        if (WriteTextFileAtomically(path, "old") != FileOk)
            return 1;
        // No space: a megabyte into 256 kB.
        if (CheckOutput(path) != FileOk)
            return 2;
        if (WriteTextFileAtomically(path, std::string(1 << 20, 'x')) != FileCannotOpen ||
            LastFileError().Problem != FileProblem::NoSpace)
            return 3;
        if (LastFileError().SystemError != ENOSPC)
            return 4;
        if (FileBytes(path) != "old" ||
            std::distance(fs::directory_iterator(small), fs::directory_iterator()) != 1)
            return 5;
        // Read-only.
        if (::mount("tmpfs", small.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            return NotPermitted;
        if (CheckOutput(path) != FileCannotOpen || LastFileError().Problem != FileProblem::ReadOnlyFilesystem)
            return 6;
        if (WriteTextFileAtomically(path, "new") != FileCannotOpen ||
            LastFileError().Problem != FileProblem::ReadOnlyFilesystem || FileBytes(path) != "old")
            return 7;
        if (::mount("tmpfs", small.c_str(), nullptr, MS_REMOUNT, nullptr) != 0)
            return NotPermitted;
        // No right to write into the folder, for a user other than root.
        ::chmod(small.c_str(), 0755);
        if (::geteuid() == 0 && ::setresgid(65534, 65534, 65534) == 0 &&
            ::setresuid(65534, 65534, 65534) != 0)
            return NotPermitted;
        if (::geteuid() == 0)
            return Passed;
        if (CheckOutput(path) != FileCannotOpen || LastFileError().Problem != FileProblem::PermissionDenied)
            return 8;
        if (WriteTextFileAtomically(path, "new") != FileCannotOpen ||
            LastFileError().Problem != FileProblem::PermissionDenied || FileBytes(path) != "old")
            return 9;
        return Passed;
    });
    if (status == NotPermitted)
        GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(status, Passed) << "step " << status << " failed";
#endif
}

#endif

TEST_F(SaveTest, CheckOutputLeavesNothingAndNamesTheProblem)
{
    struct Case
    {
        std::string path;
        int result;
        FileProblem problem;
    };
    std::ofstream(Folder / "existing.pat") << "kept";
    const Case cases[] = {
        {In("new.pat"), FileOk, FileProblem::None},
        {In("existing.pat"), FileOk, FileProblem::None},
        {In("missing/new.pat"), FileCannotOpen, FileProblem::NotFound},
        {In("existing.pat/new.pat"), FileCannotOpen, FileProblem::NotFound},
        {Folder.string(), FileCannotOpen, FileProblem::IsFolder},
        {In(std::string(300, 'n')), FilePathTooLong, FileProblem::PathTooLong},
        {"", FileCannotOpen, FileProblem::NotFound},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CheckOutput(c.path), c.result) << c.path;
        EXPECT_EQ(LastFileError().Problem, c.problem) << c.path;
    }
    EXPECT_EQ(Listing(Folder), Names{"existing.pat"});
    EXPECT_EQ(FileBytes(Folder / "existing.pat"), "kept");
}

#ifndef _WIN32
// A replaced file keeps its permissions; a new one gets those of a plain create.
TEST_F(SaveTest, ReplacedFileKeepsItsMode)
{
    const std::string path = In("mode.cfg");
    ASSERT_EQ(WriteTextFileAtomically(path, "a"), FileOk);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(WriteTextFileAtomically(path, "b"), FileOk);
    struct stat info
    {
    };
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    const mode_t mask = ::umask(022);
    ASSERT_EQ(WriteTextFileAtomically(In("fresh.cfg"), "c"), FileOk);
    ::umask(mask);
    ASSERT_EQ(::stat(In("fresh.cfg").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
}
#endif

#ifdef _WIN32
// Cyrillic folder and file names go through the UTF-8 paths to the system's UTF-16 names, both ways.
TEST_F(SaveTest, CyrillicNamesGoThroughUtf8Paths)
{
    const fs::path folder = Folder / u8"Выборки";
    fs::create_directory(folder);
    const std::string path = Utf8Text(folder / u8"обучение.pat");
    ASSERT_EQ(CheckOutput(path), FileOk);
    ASSERT_EQ(WriteTextFileAtomically(path, "first\r\nset"), FileOk);
    EXPECT_EQ(FileBytes(folder / u8"обучение.pat"), "first\r\nset");
    std::string text;
    EXPECT_EQ(ReadTextFile(path, text), FileOk);
    EXPECT_EQ(text, "first\r\nset");
    EXPECT_EQ(Listing(folder), Names{Utf8Text(u8"обучение.pat")});
}

// An existing file is replaced by the new bytes, however much shorter they are, and no temporary stays.
TEST_F(SaveTest, ReplacingLeavesOnlyTheNewBytes)
{
    const std::string path = In("net.img");
    ASSERT_EQ(WriteTextFileAtomically(path, std::string(100000, 'o')), FileOk);
    ASSERT_EQ(WriteTextFileAtomically(path, "new"), FileOk);
    EXPECT_EQ(FileBytes(path), "new");
    ASSERT_EQ(WriteTextFileAtomically(path, ""), FileOk);
    EXPECT_EQ(FileBytes(path), "");
    EXPECT_EQ(Listing(Folder), Names{"net.img"});
}

// A path of 259 characters saves, counted in characters and not in bytes (Cyrillic letters take two bytes
// each in UTF-8); one character more is refused before the disk is touched. The path runs through folders
// of 100 letters, since a file system under Wine takes no more than 255 bytes of UTF-8 per name.
TEST_F(SaveTest, PathsOfUpTo259CharactersSave)
{
    struct Case
    {
        const char* name;
        const char* letter; // one character, repeated to fill the path
    };
    const Case cases[] = {{"ascii", "a"}, {"cyrillic", "ж"}};
    for (const Case& c : cases)
    {
        const auto repeated = [&](std::size_t count) {
            std::string text;
            for (std::size_t i = 0; i < count; ++i)
                text += c.letter;
            return text;
        };
        fs::path folder = Folder / c.name;
        fs::create_directory(folder);
        std::size_t characters = folder.wstring().size();
        while (259 - characters > 1 + 100)
        {
            folder /= Utf8Path(repeated(100));
            fs::create_directory(folder);
            characters += 1 + 100;
        }
        const std::string name = repeated(259 - characters - 1);
        const std::string path = Utf8Text(folder / Utf8Path(name));
        ASSERT_EQ(fs::path(folder / Utf8Path(name)).wstring().size(), 259u) << c.name;
        EXPECT_EQ(WriteTextFileAtomically(path, c.name), FileOk) << c.name;
        EXPECT_EQ(FileBytes(folder / Utf8Path(name)), c.name) << c.name;
        EXPECT_EQ(WriteTextFileAtomically(path + c.letter, "x"), FilePathTooLong) << c.name;
        EXPECT_EQ(LastFileError().Problem, FileProblem::PathTooLong) << c.name;
        EXPECT_EQ(CheckOutput(path + c.letter), FilePathTooLong) << c.name;
        EXPECT_EQ(Listing(folder), Names{name}) << c.name;
    }
}

namespace
{
// Wine's ReplaceFileW first moves the target aside to an empty "rfXXXX.tmp" that GetTempFileNameW makes
// beside it, and when that move fails it leaves the empty file there. Windows makes no such file; under
// Wine those are left out of a listing.
Names WithoutWinesAsideFiles(Names names)
{
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    if (ntdll == nullptr || ::GetProcAddress(ntdll, "wine_get_version") == nullptr)
        return names;
    std::erase_if(names, [](const std::string& name) {
        return name.size() >= 7 && name.size() <= 10 && name.starts_with("rf") && name.ends_with(".tmp");
    });
    return names;
}
} // namespace

// A target that another program holds open without leave to delete it fails the save with the reason;
// the old bytes stay and the temporary file is removed. Once let go, the file is replaced.
TEST_F(SaveTest, AHeldTargetKeepsItsOldBytes)
{
    const std::string held = In("held.cfg");
    ASSERT_EQ(WriteTextFileAtomically(held, "old"), FileOk);
    const HANDLE holder = ::CreateFileW(Utf8Path(held).wstring().c_str(), GENERIC_READ, FILE_SHARE_READ,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    EXPECT_EQ(WriteTextFileAtomically(held, "new"), FileCannotOpen);
    EXPECT_EQ(LastFileError().Problem, FileProblem::PermissionDenied);
    EXPECT_EQ(FileBytes(Folder / "held.cfg"), "old");
    EXPECT_EQ(WithoutWinesAsideFiles(Listing(Folder)), Names{"held.cfg"});
    ::CloseHandle(holder);
    EXPECT_EQ(WriteTextFileAtomically(held, "new"), FileOk);
    EXPECT_EQ(FileBytes(Folder / "held.cfg"), "new");
    EXPECT_EQ(WithoutWinesAsideFiles(Listing(Folder)), Names{"held.cfg"});
}

// A temporary that an earlier save left under its short name, because its process was ended before the
// rename, is removed by the next save into the folder once that process has ended; a running save's stays.
TEST_F(SaveTest, NextSaveRemovesTemporariesOfEndedProcesses)
{
    const char* const comSpec = std::getenv("ComSpec");
    Platform::TChildProcess child;
    std::string error;
    ASSERT_TRUE(Platform::StartChild(comSpec != nullptr ? comSpec : "C:\\windows\\system32\\cmd.exe",
                                     {"/c", "exit 0"}, In("child.out"), In("child.err"), child, error))
        << error;
    const DWORD ended = ::GetProcessId(reinterpret_cast<HANDLE>(child.Id));
    int status = -1;
    ASSERT_EQ(Platform::WaitForChild({child}, status), 0);
    fs::remove(Folder / "child.out");
    fs::remove(Folder / "child.err");
    const std::string stale = ".glem-" + std::to_string(ended) + "-1.tmp";
    const std::string running = ".glem-" + std::to_string(::GetCurrentProcessId()) + "-1.tmp";
    std::ofstream(Folder / stale) << "left by an ended save";
    std::ofstream(Folder / running) << "a save in progress";
    std::ofstream(Folder / "user.tmp") << "not ours";
    ASSERT_EQ(WriteTextFileAtomically(In("a.cfg"), "x"), FileOk);
    EXPECT_EQ(Listing(Folder), (Names{running, "a.cfg", "user.tmp"}));
}

// Device names such as NUL, with any extension, name no file in any folder: saves and reads refuse them.
TEST_F(SaveTest, DeviceNamesAreRefused)
{
    for (const char* name : {"NUL", "nul.cfg"})
    {
        EXPECT_EQ(WriteTextFileAtomically(In(name), "x"), FileCannotOpen) << name;
        EXPECT_EQ(LastFileError().Problem, FileProblem::NotRegularFile) << name;
        std::string text = "unchanged";
        EXPECT_EQ(ReadTextFile(In(name), text), FileRefused) << name;
        EXPECT_EQ(text, "unchanged") << name;
    }
    EXPECT_TRUE(fs::is_empty(Folder));
}
#endif
