#include "common/platform/Interrupt.h"
#include "common/platform/ProgramStart.h"
#include "common/platform/Terminal.h"
#include "common/platform/WindowsText.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>

#include <climits>
#include <cstring>

namespace
{
// The console calls the handler on a thread of its own, so everything it shares is atomic.
std::atomic<bool> Stop{false};
std::atomic<int> Requests{0};
std::atomic<int> RequestsToQuit{2};
const char* Acknowledgement = nullptr;

constexpr std::size_t MaxPending = 4096;
char PendingNames[2][MaxPending];
std::atomic<const char*> Pending{nullptr};
std::atomic<int> NextBuffer{0};

// The exit status of a run ended by Ctrl-C, the same as on POSIX systems.
constexpr UINT InterruptedStatus = 130;

void Quit()
{
    // The console's handler runs on a thread of its own, where converting the UTF-8 name is safe.
    if (const char* name = Pending.load(); name != nullptr)
    {
        static wchar_t wide[MaxPending];
        if (MultiByteToWideChar(CP_UTF8, 0, name, -1, wide, static_cast<int>(MaxPending)) > 0)
            DeleteFileW(wide);
    }
    ExitProcess(InterruptedStatus);
}

BOOL WINAPI OnConsoleEvent(DWORD event)
{
    switch (event)
    {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        break;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        // The console is going away: there is no time to finish a step.
        Quit();
        return TRUE;
    default:
        return FALSE;
    }
    const int count = Requests.fetch_add(1) + 1;
    if (count >= RequestsToQuit.load())
        Quit();
    Stop.store(true);
    if (Acknowledgement != nullptr && count == 1)
    {
        DWORD written = 0;
        WriteFile(GetStdHandle(STD_ERROR_HANDLE), Acknowledgement,
                  static_cast<DWORD>(std::strlen(Acknowledgement)), &written, nullptr);
    }
    return TRUE;
}
} // namespace

namespace Platform
{
void CatchStopRequests(const char* acknowledgement)
{
    Acknowledgement = acknowledgement;
    RequestsToQuit.store(2);
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

void QuitOnStopRequests()
{
    RequestsToQuit.store(1);
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

void CountStopRequests(const char* acknowledgement)
{
    Acknowledgement = acknowledgement;
    RequestsToQuit.store(INT_MAX);
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

int StopRequestCount()
{
    return Requests.load();
}

const std::atomic<bool>& StopFlag()
{
    return Stop;
}

void SetPendingTemporary(const char* path)
{
    if (path == nullptr || std::strlen(path) >= MaxPending)
    {
        Pending.store(nullptr);
        return;
    }
    const int buffer = NextBuffer.fetch_xor(1);
    std::memcpy(PendingNames[buffer], path, std::strlen(path) + 1);
    Pending.store(PendingNames[buffer]);
}
} // namespace Platform

bool Platform::StandardErrorIsTerminal()
{
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (error == INVALID_HANDLE_VALUE || GetConsoleMode(error, &mode) == 0)
        return false;
    return SetConsoleMode(error, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

std::vector<std::string> Platform::Utf8Arguments(int argc, char** argv)
{
    int count = 0;
    wchar_t** const wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    if (wide == nullptr || count != argc)
    {
        // The wide command line cannot be read, or splits another way: argv is all there is.
        if (wide != nullptr)
            LocalFree(wide);
        for (int i = 1; i < argc; ++i)
            arguments.emplace_back(argv[i]);
        return arguments;
    }
    for (int i = 1; i < count; ++i)
        arguments.push_back(Narrow(wide[i]));
    LocalFree(wide);
    return arguments;
}

void Platform::WriteStandardStreamsAsBytes()
{
    std::fflush(stdout);
    std::fflush(stderr);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}
