/*
 * Runs glem-cli as a child process for the tests and gathers its exit status, output, errors and
 * running time into a TCliRun. The public run functions all lead to Spawn, which has one form for
 * Windows and one for POSIX systems. Spawn sends the child's output to files in the test's folder,
 * walks through the timed signals in list order, waits for the end, then reads the files back and
 * removes them. Small file and text helpers serve both Spawn and the tests, and an override of the
 * temporary folder works through the environment that later children inherit.
 */
#include "tests/cli/CliRunner.h"

#ifdef _WIN32
#include <windows.h>

#include "common/platform/Process.h"
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace
{
#ifdef _WIN32
// glem-cli started as the program starts its own children: standard input from NUL, output and errors
// into files, arguments passed as UTF-16 and quoted as the C runtime splits them. The child takes the
// test program's working folder at its start, so the test program stands in folder meanwhile. Of the
// signals only a kill reaches it, as TerminateProcess (see CliTakesStopRequests).
TCliRun Spawn(const std::string& folder, const std::vector<std::string>& args,
              const std::vector<TTimedSignal>& signals, const std::string& stdoutPath)
{
    TCliRun run;
    // Checked before anything starts, so a refused list leaves no child and no files, and Status
    // stays -1. An AfterError is refused even together with an Action.
    for (const TTimedSignal& signal : signals)
        if ((!signal.Action && signal.Signal != SIGKILL) || signal.AfterError != nullptr)
        {
            ADD_FAILURE() << "signal " << signal.Signal << " cannot be sent to glem-cli here";
            return run;
        }
    // Made absolute once, in the build folder where the test program starts.
    static const std::string program = std::filesystem::absolute(GLEM_CLI_PATH).string();
    const std::string outPath = stdoutPath.empty() ? folder + "/.stdout" : stdoutPath;
    const std::string errPath = folder + "/.stderr";
    const std::filesystem::path startFolder = std::filesystem::current_path();
    std::filesystem::current_path(Utf8Path(folder));
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    Platform::TChildProcess child;
    std::string error;
    const bool started = Platform::StartChild(program, args, outPath, errPath, child, error);
    // The working folder belongs to the whole test program, so it is put back before the result of
    // the start is looked at, and a failed start restores it too.
    std::filesystem::current_path(startFolder);
    if (!started)
    {
        ADD_FAILURE() << error;
        return run;
    }
    const HANDLE process = reinterpret_cast<HANDLE>(child.Id);
    bool ended = false;
    for (const TTimedSignal& signal : signals)
    {
        // Waits for the signal's time, or for the end of the child, whichever comes first.
        const double left = signal.AfterSeconds - std::chrono::duration<double>(Clock::now() - start).count();
        // The wait takes milliseconds: 0.25 s left gives 250, and a time already past gives 0,
        // which only asks whether the child has ended.
        ended = ended || ::WaitForSingleObject(process, left > 0.0 ? static_cast<DWORD>(left * 1000.0) : 0) ==
                             WAIT_OBJECT_0;
        if (!ended && signal.Action)
            signal.Action();
        else if (!ended)
            ::TerminateProcess(process, 128 + SIGKILL);
    }
    int status = -1;
    if (Platform::WaitForChild({child}, status) != 0)
        ADD_FAILURE() << "the wait for glem-cli failed";
    run.Seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.Status = status;
    run.Err = ReadFile(errPath);
    std::filesystem::remove(Utf8Path(errPath));
    if (!stdoutPath.empty())
        return run;
    run.Out = ReadFile(outPath);
    std::filesystem::remove(Utf8Path(outPath));
    return run;
}
#else
// Failures in the child before glem-cli runs come back as exit statuses: 120 for the files or the
// folder, 122 for the memory limit, 121 for the exec. An addressSpaceLimit of 0 sets no limit.
TCliRun Spawn(const std::string& folder, const std::vector<std::string>& args,
              const std::vector<TTimedSignal>& signals, const std::string& stdoutPath,
              std::uint64_t addressSpaceLimit = 0)
{
    const std::string outPath = stdoutPath.empty() ? folder + "/.stdout" : stdoutPath;
    const std::string errPath = folder + "/.stderr";
    std::vector<std::string> argvText = {GLEM_CLI_PATH};
    argvText.insert(argvText.end(), args.begin(), args.end());
    // These pointers lead into the strings of argvText, which must not change from here on. The
    // list is built before the fork because allocating memory in the child is not
    // async-signal-safe.
    std::vector<char*> argv;
    for (std::string& arg : argvText)
        argv.push_back(arg.data());
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child == 0)
    {
        // Only async-signal-safe calls between fork and exec.
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || in < 0 || chdir(folder.c_str()) != 0)
            _exit(120);
        if (addressSpaceLimit != 0)
        {
            // Set in the child alone, so the test program keeps its own limit; it stays in force
            // across execv.
            const rlimit limit = {addressSpaceLimit, addressSpaceLimit};
            if (setrlimit(RLIMIT_AS, &limit) != 0)
                _exit(122);
        }
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        execv(argv[0], argv.data());
        // Reached only if execv fails. _exit skips the exit handlers and stream buffers copied
        // from the test program.
        _exit(121);
    }
    TCliRun run;
    if (child < 0)
        return run;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    int status = 0;
    bool ended = false;
    for (const TTimedSignal& signal : signals)
    {
        // Waits for the signal's time, or for the end of the child, whichever comes first.
        while (!ended && Clock::now() - start < std::chrono::duration<double>(signal.AfterSeconds))
        {
            // With WNOHANG, waitpid gives 0 while the child runs and its id once it has ended.
            // That call also reaps the child, so ended then keeps later steps from waiting for the
            // id or signalling it again.
            ended = waitpid(child, &status, WNOHANG) == child;
            if (!ended)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Looked for often: a program that answered the last signal may be moments from its next step.
        while (!ended && signal.AfterError != nullptr &&
               ReadFile(errPath).find(signal.AfterError) == std::string::npos)
        {
            // No time limit applies here: the loop goes on until the text appears or the child
            // ends.
            ended = waitpid(child, &status, WNOHANG) == child;
            if (!ended)
                std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        if (!ended && signal.Action)
            signal.Action();
        else if (!ended)
            kill(child, signal.Signal);
    }
    if (!ended)
        waitpid(child, &status, 0);
    run.Seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // An exit with 3 gives 3; an end by SIGINT, signal 2, gives 130.
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.Err = ReadFile(errPath);
    std::filesystem::remove(errPath);
    // A file named by the caller is left in place and not read.
    if (!stdoutPath.empty())
        return run;
    run.Out = ReadFile(outPath);
    std::filesystem::remove(outPath);
    return run;
}
#endif
} // namespace

TCliRun RunCliWithSignals(const std::string& folder, const std::vector<std::string>& args,
                          const std::vector<TTimedSignal>& signals)
{
    return Spawn(folder, args, signals, "");
}

TCliRun RunCliWithMemoryLimit(const std::string& folder, const std::vector<std::string>& args,
                              std::uint64_t addressSpaceBytes)
{
#ifdef _WIN32
    // The tests ask AddressSpaceLimitsHold first, which is false here.
    ADD_FAILURE() << "no limit of " << addressSpaceBytes << " bytes holds here; glem-cli is not run in "
                  << folder << " with " << args.size() << " arguments";
    return TCliRun();
#else
    return Spawn(folder, args, {}, "", addressSpaceBytes);
#endif
}

TCliRun RunCli(const std::string& folder, const std::vector<std::string>& args, double interruptAfterSeconds,
               const std::string& stdoutPath)
{
    // Without a time above 0 the list stays empty, and Spawn goes straight to waiting for the end.
    std::vector<TTimedSignal> signals;
    if (interruptAfterSeconds > 0.0)
        signals.push_back({interruptAfterSeconds, SIGINT});
    return Spawn(folder, args, signals, stdoutPath);
}

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps line ends as they are in the file, also on Windows.
    std::ifstream file(Utf8Path(path), std::ios::binary);
    if (!file)
        return "<missing>";
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream file(Utf8Path(path), std::ios::binary);
    file << text;
}

bool FileExists(const std::string& path)
{
    return std::filesystem::exists(Utf8Path(path));
}

// "a\n\nb\n" gives "a", "" and "b": empty lines count, but a final line end adds none. Empty text
// gives no lines.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        // When no line end was found, end is the text's size, so start passes it and the loop
        // stops.
        start = end + 1;
    }
    return lines;
}

TTemporaryFolderOverride::TTemporaryFolderOverride(const std::string& folder)
{
#ifdef _WIN32
    const char* names[] = {"TMP", "TEMP"};
#else
    const char* names[] = {"TMPDIR"};
#endif
    for (const char* name : names)
    {
        const char* old = std::getenv(name);
        // Copied before the variable is set, since setting it may invalidate the pointer from
        // getenv. nullopt marks a variable that was not set, as distinct from an empty one.
        Saved.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
#ifdef _WIN32
        _putenv_s(name, folder.c_str());
#else
        setenv(name, folder.c_str(), 1);
#endif
    }
}

TTemporaryFolderOverride::~TTemporaryFolderOverride()
{
    for (const auto& [name, old] : Saved)
    {
#ifdef _WIN32
        // On Windows an empty value removes the variable, which restores one that was unset.
        _putenv_s(name.c_str(), old ? old->c_str() : "");
#else
        if (old)
            setenv(name.c_str(), old->c_str(), 1);
        else
            unsetenv(name.c_str());
#endif
    }
}
