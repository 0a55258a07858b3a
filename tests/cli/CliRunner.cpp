#include "tests/cli/CliRunner.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace
{
TCliRun Spawn(const std::string& folder, const std::vector<std::string>& args,
              const std::vector<TTimedSignal>& signals, const std::string& stdoutPath,
              std::uint64_t addressSpaceLimit = 0)
{
    const std::string outPath = stdoutPath.empty() ? folder + "/.stdout" : stdoutPath;
    const std::string errPath = folder + "/.stderr";
    std::vector<std::string> argvText = {GLEM_CLI_PATH};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argvText)
        argv.push_back(arg.data());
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
            const rlimit limit = {addressSpaceLimit, addressSpaceLimit};
            if (setrlimit(RLIMIT_AS, &limit) != 0)
                _exit(122);
        }
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        execv(argv[0], argv.data());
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
            ended = waitpid(child, &status, WNOHANG) == child;
            if (!ended)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!ended && signal.Action)
            signal.Action();
        else if (!ended)
            kill(child, signal.Signal);
    }
    if (!ended)
        waitpid(child, &status, 0);
    run.Seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.Err = ReadFile(errPath);
    std::filesystem::remove(errPath);
    if (!stdoutPath.empty())
        return run;
    run.Out = ReadFile(outPath);
    std::filesystem::remove(outPath);
    return run;
}
} // namespace

TCliRun RunCliWithSignals(const std::string& folder, const std::vector<std::string>& args,
                          const std::vector<TTimedSignal>& signals)
{
    return Spawn(folder, args, signals, "");
}

TCliRun RunCliWithMemoryLimit(const std::string& folder, const std::vector<std::string>& args,
                              std::uint64_t addressSpaceBytes)
{
    return Spawn(folder, args, {}, "", addressSpaceBytes);
}

TCliRun RunCli(const std::string& folder, const std::vector<std::string>& args, double interruptAfterSeconds,
               const std::string& stdoutPath)
{
    std::vector<TTimedSignal> signals;
    if (interruptAfterSeconds > 0.0)
        signals.push_back({interruptAfterSeconds, SIGINT});
    return Spawn(folder, args, signals, stdoutPath);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return "<missing>";
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary);
    file << text;
}

bool FileExists(const std::string& path)
{
    return std::filesystem::exists(path);
}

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
        start = end + 1;
    }
    return lines;
}

void TCliTest::SetUp()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "glem-cli-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Folder = pattern;
}

void TCliTest::TearDown()
{
    std::error_code error;
    std::filesystem::remove_all(Folder, error);
}
