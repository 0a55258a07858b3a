#include "common/platform/Process.h"
#include "common/platform/WindowsText.h"

#include <windows.h>

#include <cstdlib>

namespace Platform
{
namespace
{
// One argument quoted the way the C runtime splits a command line: backslashes count only before a quote.
void AppendQuoted(std::wstring& line, const std::wstring& argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos)
    {
        line += argument;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : argument)
    {
        if (c == L'\\')
        {
            ++backslashes;
            continue;
        }
        if (c == L'"')
            line.append(backslashes * 2 + 1, L'\\');
        else
            line.append(backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

HANDLE OpenForChild(const std::wstring& path, bool writing)
{
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    return ::CreateFileW(path.c_str(), writing ? GENERIC_WRITE : GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                         writing ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}
} // namespace

std::string OwnProgramPath()
{
    std::wstring path(32768, L'\0');
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0 || length >= path.size())
        return {};
    path.resize(length);
    return Narrow(path);
}

unsigned ProcessorCount()
{
    DWORD_PTR processMask = 0, systemMask = 0;
    unsigned count = 0;
    if (::GetProcessAffinityMask(::GetCurrentProcess(), &processMask, &systemMask))
        for (; processMask != 0; processMask &= processMask - 1)
            ++count;
    return count > 0 ? count : 1;
}

namespace
{
// The job object of this process's workers: the system ends every process in it when its last handle
// closes, which is when this process ends. Made on the first worker's start; null if it cannot be made.
HANDLE WorkersJob()
{
    static const HANDLE job = [] {
        HANDLE made = ::CreateJobObjectW(nullptr, nullptr);
        if (made == nullptr)
            return HANDLE(nullptr);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (!::SetInformationJobObject(made, JobObjectExtendedLimitInformation, &limits, sizeof limits))
        {
            ::CloseHandle(made);
            return HANDLE(nullptr);
        }
        return made;
    }();
    return job;
}

// StartChild, and with inJob the child in the workers' job before it runs its first instruction.
bool Spawn(const std::string& program, const std::vector<std::string>& arguments,
           const std::string& outputPath, const std::string& errorPath, bool inJob, TChildProcess& child,
           std::string& error)
{
    // A system without job objects, or one that refuses this process a job (an older Windows whose own
    // job around the program allows no other), still runs the worker, which then does not end with the
    // program.
    const HANDLE job = inJob ? WorkersJob() : nullptr;
    const std::wstring wideProgram = Widen(program);
    std::wstring line;
    AppendQuoted(line, wideProgram);
    for (const std::string& argument : arguments)
    {
        line += L' ';
        AppendQuoted(line, Widen(argument));
    }

    HANDLE input = OpenForChild(L"NUL", false);
    HANDLE output = OpenForChild(Widen(outputPath), true);
    HANDLE errors = OpenForChild(Widen(errorPath), true);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = errors;
    PROCESS_INFORMATION process = {};
    const bool handlesOpen =
        input != INVALID_HANDLE_VALUE && output != INVALID_HANDLE_VALUE && errors != INVALID_HANDLE_VALUE;
    // The child runs without a console: its standard handles are the files. A hidden console of its own
    // (CREATE_NO_WINDOW) would do as well on Windows, but under Wine the console's host process inherits
    // the files and keeps them open for a while after the child has ended, so that they cannot be removed.
    const bool started =
        handlesOpen && ::CreateProcessW(wideProgram.c_str(), line.data(), nullptr, nullptr, TRUE,
                                        DETACHED_PROCESS | (inJob ? CREATE_SUSPENDED : 0), nullptr, nullptr,
                                        &startup, &process);
    const DWORD code = ::GetLastError();
    if (started && job != nullptr)
        ::AssignProcessToJobObject(job, process.hProcess);
    if (started && inJob)
        ::ResumeThread(process.hThread);
    for (HANDLE handle : {input, output, errors})
        if (handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle);
    if (!started)
    {
        error = "cannot start " + program + (handlesOpen ? "" : ": cannot open its output files") +
                " (error " + std::to_string(code) + ")";
        return false;
    }
    ::CloseHandle(process.hThread);
    child.Id = reinterpret_cast<std::intptr_t>(process.hProcess);
    return true;
}

int Wait(const std::vector<TChildProcess>& children, int& exitStatus, DWORD timeout)
{
    // One wait covers at most 64 handles; the caller runs no more children than that.
    if (children.empty() || children.size() > MAXIMUM_WAIT_OBJECTS)
        return -1;
    std::vector<HANDLE> handles;
    for (const TChildProcess& child : children)
        handles.push_back(reinterpret_cast<HANDLE>(child.Id));
    const DWORD result =
        ::WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE, timeout);
    if (result == WAIT_TIMEOUT)
        return NoChildEnded;
    if (result >= WAIT_OBJECT_0 + handles.size())
        return -1;
    const std::size_t index = result - WAIT_OBJECT_0;
    DWORD code = 1;
    ::GetExitCodeProcess(handles[index], &code);
    ::CloseHandle(handles[index]);
    exitStatus = static_cast<int>(code);
    return static_cast<int>(index);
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
    return Wait(children, exitStatus, INFINITE);
}

int WaitForChild(const std::vector<TChildProcess>& children, int& exitStatus, int timeoutMilliseconds)
{
    return Wait(children, exitStatus, static_cast<DWORD>(timeoutMilliseconds < 0 ? 0 : timeoutMilliseconds));
}

void StopWorker(const TChildProcess& worker)
{
    // A worker runs without a console, which no Ctrl-C reaches; it is ended with the status that
    // an interrupted run has.
    ::TerminateProcess(reinterpret_cast<HANDLE>(worker.Id), 130);
}

void EndWorker(const TChildProcess& worker)
{
    ::TerminateProcess(reinterpret_cast<HANDLE>(worker.Id), 130);
}

bool EndWithParent(std::int64_t parent)
{
    // The parent put the worker in its job before the worker ran, and the job ends it with the parent.
    return ProcessIsRunning(parent);
}

std::int64_t OwnProcessId()
{
    return static_cast<std::int64_t>(::GetCurrentProcessId());
}

bool ProcessIsRunning(std::int64_t id)
{
    if (id <= 0 || id > 0xFFFFFFFFLL)
        return false;
    const HANDLE process =
        ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    if (process == nullptr)
        return ::GetLastError() == ERROR_ACCESS_DENIED;
    const bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    ::CloseHandle(process);
    return running;
}

int TakeLock(const std::string& path, TFileLock& lock, std::int64_t& holder)
{
    holder = 0;
    const std::wstring wide = Widen(path);
    // Held open without a sharer that writes: a second holder's open fails until the first one's handle
    // closes, which the system does when its process ends.
    const HANDLE file =
        ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
    {
        if (::GetLastError() != ERROR_SHARING_VIOLATION)
            return LockFailed;
        const HANDLE reader =
            ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (reader != INVALID_HANDLE_VALUE)
        {
            char text[24] = {};
            DWORD length = 0;
            if (::ReadFile(reader, text, sizeof text - 1, &length, nullptr) && length > 0)
                holder = std::strtoll(text, nullptr, 10);
            ::CloseHandle(reader);
        }
        return LockHeld;
    }
    const std::string id = std::to_string(::GetCurrentProcessId());
    DWORD written = 0;
    ::SetEndOfFile(file);
    ::WriteFile(file, id.data(), static_cast<DWORD>(id.size()), &written, nullptr);
    lock.Handle = reinterpret_cast<std::intptr_t>(file);
    return LockTaken;
}

void ReleaseLock(TFileLock& lock, const std::string& path)
{
    if (lock.Handle == -1)
        return;
    ::DeleteFileW(Widen(path).c_str());
    ::CloseHandle(reinterpret_cast<HANDLE>(lock.Handle));
    lock.Handle = -1;
}
} // namespace Platform
