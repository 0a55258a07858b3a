#include "common/platform/Process.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>

#if defined(__linux__)
#include <sched.h>
#include <sys/prctl.h>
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

namespace
{
// StartChild, and with ownGroup the child in a new process group whose id is its own.
bool Spawn(const std::string& program, const std::vector<std::string>& arguments,
           const std::string& outputPath, const std::string& errorPath, bool ownGroup, TChildProcess& child,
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
    posix_spawnattr_t attributes;
    const bool haveAttributes = ownGroup && result == 0 && ::posix_spawnattr_init(&attributes) == 0;
    if (ownGroup && !haveAttributes && result == 0)
        result = ENOMEM;
    if (haveAttributes)
    {
        result = ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        if (result == 0)
            result = ::posix_spawnattr_setpgroup(&attributes, 0);
    }
    pid_t pid = 0;
    if (result == 0)
        result = ::posix_spawn(&pid, program.c_str(), &actions, haveAttributes ? &attributes : nullptr,
                               argv.data(), environ);
    if (haveAttributes)
        ::posix_spawnattr_destroy(&attributes);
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

// One wait: the index of the child that ended, -1 after a failed wait, NoChildEnded when block is false
// and none has ended.
int WaitOnce(const std::vector<TChildProcess>& children, int& exitStatus, bool block)
{
    for (;;)
    {
        int status = 0;
        const pid_t pid = ::waitpid(-1, &status, block ? 0 : WNOHANG);
        if (pid == 0)
            return NoChildEnded;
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

void SignalGroup(const TChildProcess& worker, int signal)
{
    const auto pid = static_cast<pid_t>(worker.Id);
    if (pid <= 0)
        return;
    // The group bears the worker's id; a worker whose group is gone already is signalled alone.
    if (::kill(-pid, signal) != 0)
        ::kill(pid, signal);
}
} // namespace

bool StartChild(const std::string& program, const std::vector<std::string>& arguments,
                const std::string& outputPath, const std::string& errorPath, TChildProcess& child,
                std::string& error)
{
    return Spawn(program, arguments, outputPath, errorPath, false, child, error);
}

bool StartWorker(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& outputPath, const std::string& errorPath, TChildProcess& child,
                 std::string& error)
{
    return Spawn(program, arguments, outputPath, errorPath, true, child, error);
}

int WaitForChild(const std::vector<TChildProcess>& children, int& exitStatus)
{
    if (children.empty())
        return -1;
    return WaitOnce(children, exitStatus, true);
}

int WaitForChild(const std::vector<TChildProcess>& children, int& exitStatus, int timeoutMilliseconds)
{
    if (children.empty())
        return -1;
    // Polled in short naps, so that a signal handled meanwhile is seen within one of them: a blocking
    // wait would sleep on until a child ends.
    constexpr int NapMilliseconds = 5;
    for (int waited = 0;; waited += NapMilliseconds)
    {
        const int ended = WaitOnce(children, exitStatus, false);
        if (ended != NoChildEnded || waited >= timeoutMilliseconds)
            return ended;
        const timespec nap = {0, NapMilliseconds * 1'000'000L};
        ::nanosleep(&nap, nullptr);
    }
}

void StopWorker(const TChildProcess& worker)
{
    SignalGroup(worker, SIGTERM);
}

void EndWorker(const TChildProcess& worker)
{
    SignalGroup(worker, SIGKILL);
}

bool EndWithParent(std::int64_t parent)
{
#if defined(__linux__)
    // SIGKILL: the parent that would tidy up after a worker is gone, so nothing is left to stop for.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    // A parent that ended before the signal was set has handed the worker to another process.
    return static_cast<std::int64_t>(::getppid()) == parent;
}

std::int64_t OwnProcessId()
{
    return static_cast<std::int64_t>(::getpid());
}

bool ProcessIsRunning(std::int64_t id)
{
    if (id <= 0 || id > INT_MAX)
        return false;
    // A process of another user exists as well, though it may not be signalled.
    return ::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}

int TakeLock(const std::string& path, TFileLock& lock, std::int64_t& holder)
{
    holder = 0;
    // The file that is locked must still be the one at path: a holder that ends removes its file, and a
    // lock taken on a file removed meanwhile would hold nothing.
    for (int attempt = 0; attempt < 10; ++attempt)
    {
        const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (descriptor < 0)
            return LockFailed;
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0)
        {
            const bool held = errno == EWOULDBLOCK;
            char text[24] = {};
            const ssize_t length = ::pread(descriptor, text, sizeof text - 1, 0);
            if (length > 0)
                holder = std::strtoll(text, nullptr, 10);
            ::close(descriptor);
            return held ? LockHeld : LockFailed;
        }
        struct stat opened = {}, named = {};
        if (::fstat(descriptor, &opened) != 0 || ::stat(path.c_str(), &named) != 0 ||
            opened.st_ino != named.st_ino || opened.st_dev != named.st_dev)
        {
            ::close(descriptor);
            continue;
        }
        const std::string id = std::to_string(::getpid());
        // A lock whose id cannot be written holds all the same; only a message about it is the poorer.
        const bool written =
            ::ftruncate(descriptor, 0) == 0 && ::pwrite(descriptor, id.data(), id.size(), 0) >= 0;
        static_cast<void>(written);
        lock.Handle = descriptor;
        return LockTaken;
    }
    return LockFailed;
}

void ReleaseLock(TFileLock& lock, const std::string& path)
{
    if (lock.Handle < 0)
        return;
    // Removed while still held, so that no other process takes the lock of a file that is going.
    ::unlink(path.c_str());
    ::close(static_cast<int>(lock.Handle));
    lock.Handle = -1;
}
} // namespace Platform
