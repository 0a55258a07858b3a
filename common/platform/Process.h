#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Child processes for work that runs beside the program: a program started with its arguments, its
// standard input empty and its standard output and error going to files. The operating system's side
// lives in one file per kind of system; callers see only these operations.
namespace Platform
{
// A started child: the process id on POSIX systems, the process handle on Windows.
struct TChildProcess
{
    std::intptr_t Id = 0; // 0; set by StartChild
};

// The full path of the running program, so that it can start itself; empty when the system cannot say.
std::string OwnProgramPath();

// The processors that this process may run on; at least 1.
unsigned ProcessorCount();

// Starts program with arguments (not counting the program's own name), standard input from the null
// device, standard output and error written to the two files, which are created or emptied. True with
// child set; false with error saying why, and nothing left running.
bool StartChild(const std::string& program, const std::vector<std::string>& arguments,
                const std::string& outputPath, const std::string& errorPath, TChildProcess& child,
                std::string& error);

// Waits until one of the children ends and releases it: its index in children, and its exit status
// (128 + the signal's number for a child that a signal ended). -1 for an empty list or a failed wait.
int WaitForChild(const std::vector<TChildProcess>& children, int& exitStatus);
// The same, waiting at most timeoutMilliseconds: NoChildEnded when none has ended by then.
constexpr int NoChildEnded = -2;
int WaitForChild(const std::vector<TChildProcess>& children, int& exitStatus, int timeoutMilliseconds);

// Starts a worker as StartChild does, one that lives only as long as this process: on POSIX systems in a
// process group of its own, so that a Ctrl-C at the terminal reaches this process alone, which decides
// what its workers do; on Windows in a job object that ends every worker when this process ends, however
// it ends. The worker itself calls EndWithParent.
bool StartWorker(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& outputPath, const std::string& errorPath, TChildProcess& child,
                 std::string& error);
// Asks a worker to stop at its next check, as a Ctrl-C would (POSIX: SIGTERM to its group; Windows,
// where no such request reaches a process without a console: it is ended).
void StopWorker(const TChildProcess& worker);
// Ends a worker at once (POSIX: SIGKILL to its group).
void EndWorker(const TChildProcess& worker);
// In a worker: makes the system end this process when its parent, the process parent, ends (Linux: a
// parent-death signal; Windows: the parent's job object does it). False when the parent has ended
// already, so that the worker can stop before any work.
bool EndWithParent(std::int64_t parent);

// This process's id, and whether a process of that id runs on this system now.
std::int64_t OwnProcessId();
bool ProcessIsRunning(std::int64_t id);

// A hold on a lock file that the system lets go when this process ends, however it ends, so that a
// folder can be kept by one process at a time and the folders of processes that have ended be found.
struct TFileLock
{
    std::intptr_t Handle = -1; // -1 while no lock is held
};
enum LockResult : int
{
    LockTaken = 0,  // this process holds the lock; the file holds its id
    LockHeld = 1,   // another process holds it; holder is its id, or 0 when it cannot be read
    LockFailed = 2, // the file cannot be created or opened
};
// Creates the file at path if it is missing and takes its lock.
int TakeLock(const std::string& path, TFileLock& lock, std::int64_t& holder);
// Lets go of a lock taken by TakeLock and removes its file.
void ReleaseLock(TFileLock& lock, const std::string& path);
} // namespace Platform
