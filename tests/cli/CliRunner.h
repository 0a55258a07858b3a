#pragma once
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/TempFolder.h"

#ifndef GLEM_CLI_EMULATED
#define GLEM_CLI_EMULATED 0
#endif
// Whether glem-cli was built for another machine and runs here under a user-mode emulator (qemu). The
// emulator runs glem-cli, but a process that glem-cli starts from its own program, as sweep starts its
// workers, is left to this machine's kernel, which cannot run the other machine's code.
constexpr bool CliIsEmulated = GLEM_CLI_EMULATED != 0;
constexpr const char* NoWorkersUnderEmulation =
    "glem-cli runs under a user-mode emulator, which cannot start the workers it starts from itself";

#ifdef _WIN32
// glem-cli takes Ctrl-C and Ctrl-Break through its console handler, but under Wine no test can send them:
// GenerateConsoleCtrlEvent fails for a test program that runs without a console, and with a console of its
// own made by AllocConsole it fails too. A kill is TerminateProcess, which ends glem-cli with the status
// that a POSIX system reports for SIGKILL, the one signal that Windows' C library leaves out.
constexpr bool CliTakesStopRequests = false;
#ifndef SIGKILL
#define SIGKILL 9
#endif
#else
constexpr bool CliTakesStopRequests = true;
#endif
constexpr const char* NoStopRequestsHere =
    "no Ctrl-C or Ctrl-Break reaches glem-cli here: Wine's GenerateConsoleCtrlEvent fails without a console";

// A device whose every write fails for want of space, for standard output that cannot be written.
#ifdef _WIN32
constexpr bool FullDeviceExists = false;
#else
constexpr bool FullDeviceExists = true;
#endif
constexpr const char* NoFullDevice = "Windows has no device like /dev/full, whose every write fails";

// What one run of glem-cli left behind.
struct TCliRun
{
    int Status = -1;      // the exit status; 128 + the signal when a signal ended it
    std::string Out;      // standard output
    std::string Err;      // standard error
    double Seconds = 0.0; // from the start to the end of the run
};

// A signal sent to a running glem-cli this many seconds after its start, or an action done then
// instead when one is given. With AfterError the signal also waits until standard error holds that
// text, which ties it to the program's answer to an earlier signal rather than to the clock.
struct TTimedSignal
{
    double AfterSeconds;
    int Signal;
    std::function<void()> Action = nullptr;
    const char* AfterError = nullptr;
};

// Runs the built glem-cli with args in folder, sends it the signals at their times (those due after
// it ended are not sent) and waits for it; Seconds tells how long it ran.
TCliRun RunCliWithSignals(const std::string& folder, const std::vector<std::string>& args,
                          const std::vector<TTimedSignal>& signals);

// Runs the built glem-cli with args in folder, its address space limited to addressSpaceBytes.
TCliRun RunCliWithMemoryLimit(const std::string& folder, const std::vector<std::string>& args,
                              std::uint64_t addressSpaceBytes);

// Runs the built glem-cli with args in folder and waits for it. With interruptAfterSeconds above 0
// it is sent SIGINT after that time; with a stdoutPath its standard output goes there (Out stays empty).
TCliRun RunCli(const std::string& folder, const std::vector<std::string>& args,
               double interruptAfterSeconds = 0.0, const std::string& stdoutPath = "");

std::string ReadFile(const std::string& path); // the file's bytes, or "<missing>"
void WriteFile(const std::string& path, const std::string& text);
bool FileExists(const std::string& path);
std::vector<std::string> SplitLines(const std::string& text); // on "\n", without the line ends

// Points the system's temporary folder of the glem-cli runs that follow at folder (TMPDIR; TMP and TEMP on
// Windows), so that a test sees what they leave there; the old setting comes back when it goes.
class TTemporaryFolderOverride
{
  public:
    explicit TTemporaryFolderOverride(const std::string& folder);
    ~TTemporaryFolderOverride();
    TTemporaryFolderOverride(const TTemporaryFolderOverride&) = delete;
    TTemporaryFolderOverride& operator=(const TTemporaryFolderOverride&) = delete;

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> Saved;
};

// A fresh temporary folder per test, removed afterwards; Run runs glem-cli inside it.
class TCliTest : public ::testing::Test
{
  protected:
    TCliRun Run(const std::vector<std::string>& args, double interruptAfterSeconds = 0.0,
                const std::string& stdoutPath = "") const
    {
        return RunCli(Folder, args, interruptAfterSeconds, stdoutPath);
    }
    std::string Path(const std::string& name) const
    {
        return Folder + "/" + name;
    }

    TTempFolder Temp{"glem-cli-test"};
    std::string Folder = Temp.Path().string();
};
