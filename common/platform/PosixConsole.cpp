#include "common/platform/Interrupt.h"
#include "common/platform/ProgramStart.h"
#include "common/platform/Terminal.h"

#include <signal.h>
#include <unistd.h>

#include <climits>
#include <cstring>

namespace
{
// Everything the handler touches is lock-free and written before the handler is installed, or
// published through an atomic, so that only async-signal-safe calls happen inside it.
std::atomic<bool> Stop{false};
std::atomic<int> Requests{0};
std::atomic<int> RequestsToQuit{2};
const char* Acknowledgement = nullptr;

// The pending temporary name in two buffers: the one being written is never the one published.
constexpr std::size_t MaxPending = 4096;
char PendingNames[2][MaxPending];
std::atomic<const char*> Pending{nullptr};
std::atomic<int> NextBuffer{0};

// The exit status of a run ended by Ctrl-C, as shells report one: 128 + SIGINT.
constexpr int InterruptedStatus = 130;

extern "C" void OnStopRequest(int)
{
    const int count = Requests.fetch_add(1) + 1;
    if (count >= RequestsToQuit.load())
    {
        if (const char* name = Pending.load(); name != nullptr)
            unlink(name);
        _exit(InterruptedStatus);
    }
    Stop.store(true);
    if (Acknowledgement != nullptr && count == 1)
    {
        const ssize_t written = write(STDERR_FILENO, Acknowledgement, std::strlen(Acknowledgement));
        static_cast<void>(written);
    }
}

void Install()
{
    struct sigaction action = {};
    action.sa_handler = OnStopRequest;
    sigemptyset(&action.sa_mask);
    // The two requests are handled one after the other, never nested.
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}
} // namespace

namespace Platform
{
void CatchStopRequests(const char* acknowledgement)
{
    Acknowledgement = acknowledgement;
    RequestsToQuit.store(2);
    Install();
}

void QuitOnStopRequests()
{
    RequestsToQuit.store(1);
    Install();
}

void CountStopRequests(const char* acknowledgement)
{
    Acknowledgement = acknowledgement;
    RequestsToQuit.store(INT_MAX);
    Install();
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
    return isatty(STDERR_FILENO) != 0;
}

std::vector<std::string> Platform::Utf8Arguments(int argc, char** argv)
{
    // POSIX systems pass the bytes of each argument as they were given, which names files as they are.
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return arguments;
}

void Platform::WriteStandardStreamsAsBytes()
{
    // Standard streams carry bytes unchanged here already.
}
