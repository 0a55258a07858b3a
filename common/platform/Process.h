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
} // namespace Platform
