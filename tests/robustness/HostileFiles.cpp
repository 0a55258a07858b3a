/*
 * Helpers for tests that craft files and make saves fail. ExpectFailedSavesKeepTheFile records the
 * file's bytes and the folder's names, runs the save in a limited child through
 * RunWithFileSizeLimit, and compares both after each limit.
 */
#include "HostileFiles.h"

#include "common/TextFile.h"

#include <algorithm>
#include <csignal>
#include <fstream>
#include <sstream>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

std::string THostileFileTest::Put(const std::string& name, const std::string& bytes) const
{
    const fs::path path = Folder / Utf8Path(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return Utf8Text(path);
}

std::vector<std::string> THostileFileTest::Listing() const
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(Folder))
        names.push_back(Utf8Text(entry.path().filename()));
    // Directory iteration has no fixed order, so unsorted listings of the same folder could
    // differ.
    std::sort(names.begin(), names.end());
    return names;
}

void THostileFileTest::ExpectFailedSavesKeepTheFile(const std::string& path,
                                                    std::initializer_list<std::size_t> limits,
                                                    const std::function<int()>& save) const
{
    const std::string old = FileBytes(path);
    const std::vector<std::string> listing = Listing();
    for (std::size_t limit : limits)
    {
        // Where no limit holds the result is -1, which fails this check, so callers must consult
        // FileSizeLimitsHold first.
        EXPECT_EQ(RunWithFileSizeLimit(limit, save), FileCannotOpen) << "limit " << limit;
        EXPECT_EQ(FileBytes(path), old) << "limit " << limit;
        EXPECT_EQ(Listing(), listing) << "limit " << limit;
    }
}

std::string FileBytes(const std::string& path)
{
    std::ifstream in(Utf8Path(path), std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string MegabyteOf(char c, std::string prefix)
{
    return prefix.append(1u << 20, c);
}

#ifdef _WIN32
int RunWithFileSizeLimit(std::size_t, const std::function<int()>&)
{
    return -1;
}
#else
int RunWithFileSizeLimit(std::size_t sizeLimit, const std::function<int()>& writer)
{
    // Empties the stdio buffers so that the child inherits no pending output it could print again.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0)
    {
        // The child leaves only through _exit, so it runs no destructors or exit handlers of the
        // test program. An exit status keeps 8 bits, so the writer's result must lie between 0 and
        // 255.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(sizeLimit), static_cast<rlim_t>(sizeLimit)};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(100);
        ::_exit(writer());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
#endif
