#include "common/platform/Process.h"
#include "common/platform/WindowsText.h"

#include <windows.h>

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

bool StartChild(const std::string& program, const std::vector<std::string>& arguments,
                const std::string& outputPath, const std::string& errorPath, TChildProcess& child,
                std::string& error)
{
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
                                        DETACHED_PROCESS, nullptr, nullptr, &startup, &process);
    const DWORD code = ::GetLastError();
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

int WaitForChild(const std::vector<TChildProcess>& children, int& exitStatus)
{
    // One wait covers at most 64 handles; the caller runs no more children than that.
    if (children.empty() || children.size() > MAXIMUM_WAIT_OBJECTS)
        return -1;
    std::vector<HANDLE> handles;
    for (const TChildProcess& child : children)
        handles.push_back(reinterpret_cast<HANDLE>(child.Id));
    const DWORD result =
        ::WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE, INFINITE);
    if (result >= WAIT_OBJECT_0 + handles.size())
        return -1;
    const std::size_t index = result - WAIT_OBJECT_0;
    DWORD code = 1;
    ::GetExitCodeProcess(handles[index], &code);
    ::CloseHandle(handles[index]);
    exitStatus = static_cast<int>(code);
    return static_cast<int>(index);
}
} // namespace Platform
