#include "common/platform/Process.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#if defined(__linux__)
#include <sched.h>
#endif

extern char** environ;

namespace Platform
{
std::string OwnProgramPath()
{
#if defined(__linux__)
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    if (length > 0 && static_cast<std::size_t>(length) < sizeof path)
        return std::string(path, static_cast<std::size_t>(length));
#endif
    return {};
}

unsigned ProcessorCount()
{
#if defined(__linux__)
    // The affinity mask, not the machine's count: a container or taskset may allow fewer processors.
    cpu_set_t set;
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
    {
        const int count = CPU_COUNT(&set);
        if (count > 0)
            return static_cast<unsigned>(count);
    }
#endif
    const unsigned count = std::thread::hardware_concurrency();
    return count > 0 ? count : 1;
}

bool StartChild(const std::string& program, const std::vector<std::string>& arguments,
                const std::string& outputPath, const std::string& errorPath, TChildProcess& child,
                std::string& error)
{
    std::vector<std::string> texts;
    texts.reserve(arguments.size() + 1);
    texts.push_back(program);
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    // The files are opened here rather than in the child, and the program is looked up first, so that a
    // failure is told by its cause on every system: where the spawn is emulated by a plain fork (some
    // emulators, some C libraries), a child cannot report back why it did not start.
    if (::access(program.c_str(), X_OK) != 0)
    {
        error = "cannot start " + program + ": " + std::strerror(errno);
        return false;
    }
    const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
    const struct
    {
        const std::string& Path;
        int Flags;
        int Target;
    } files[] = {{"/dev/null", O_RDONLY | O_CLOEXEC, STDIN_FILENO},
                 {outputPath, flags, STDOUT_FILENO},
                 {errorPath, flags, STDERR_FILENO}};
    int opened[3] = {-1, -1, -1};
    const auto closeOpened = [&opened] {
        for (const int descriptor : opened)
            if (descriptor >= 0)
                ::close(descriptor);
    };
    for (int i = 0; i < 3; ++i)
    {
        opened[i] = ::open(files[i].Path.c_str(), files[i].Flags, 0644);
        if (opened[i] < 0)
        {
            error = "cannot start " + program + ": " + files[i].Path + ": " + std::strerror(errno);
            closeOpened();
            return false;
        }
    }
    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0)
    {
        error = "cannot prepare a process";
        closeOpened();
        return false;
    }
    int result = 0;
    for (int i = 0; i < 3 && result == 0; ++i)
        result = ::posix_spawn_file_actions_adddup2(&actions, opened[i], files[i].Target);
    pid_t pid = 0;
    if (result == 0)
        result = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    closeOpened();
    if (result != 0)
    {
        error = std::string("cannot start ") + program + ": " + std::strerror(result);
        return false;
    }
    child.Id = pid;
    return true;
}

int WaitForChild(const std::vector<TChildProcess>& children, int& exitStatus)
{
    if (children.empty())
        return -1;
    for (;;)
    {
        int status = 0;
        const pid_t pid = ::waitpid(-1, &status, 0);
        if (pid < 0)
        {
            if (errno == EINTR)
                continue;
            return -1;
        }
        for (std::size_t i = 0; i < children.size(); ++i)
            if (children[i].Id == pid)
            {
                exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                return static_cast<int>(i);
            }
        // A child that is not in the list was started elsewhere in the program; it is reaped and forgotten.
    }
}
} // namespace Platform
