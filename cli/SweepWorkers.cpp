#include "cli/SweepWorkers.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/SweepPlan.h"
#include "cli/SweepTable.h"
#include "common/NumberText.h"
#include "common/TextFile.h"
#include "common/platform/Interrupt.h"
#include "common/platform/Process.h"
#include "common/platform/Terminal.h"

#if defined(_WIN32)
#include <process.h>
#else
#include <unistd.h>
#endif

namespace
{
namespace fs = std::filesystem;

// The worker's one line of results starts with this word and this version of the layout.
constexpr std::string_view ResultTag = "glem-sweep-point 1";

std::string PointFolderName(std::size_t index, const TSweepPoint& point)
{
    std::string number = std::to_string(index + 1);
    if (number.size() < 3)
        number.insert(0, 3 - number.size(), '0');
    return number + "-h" + std::to_string(point.Hidden) + "-e" + SpreadsText(point.Spreads, '-');
}

// The last line of a worker's messages, without the program's prefix: why it failed.
std::string LastMessage(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Only the end matters; a worker that wrote a flood of text is read from its last 4 KiB.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (!in || size <= 0)
        return {};
    const std::streamoff start = size > 4096 ? size - 4096 : 0;
    in.seekg(start);
    std::string text(static_cast<std::size_t>(size - start), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    // The error that ended the worker is its last line of the program's own, not a warning; a summary
    // line may follow it.
    std::string fallback;
    std::size_t end = text.size();
    while (end > 0)
    {
        const std::size_t lineEnd = text.find_last_of('\n', end - 1);
        const std::size_t first = lineEnd == std::string::npos ? 0 : lineEnd + 1;
        std::string line = text.substr(first, end - first);
        while (!line.empty() && line.back() == '\r')
            line.pop_back();
        constexpr std::string_view prefix = "glem-cli: ";
        if (line.starts_with(prefix) && line.find(": warning: ") == std::string::npos)
            return line.substr(prefix.size());
        if (fallback.empty())
            fallback = line;
        if (lineEnd == std::string::npos)
            break;
        end = lineEnd;
    }
    return fallback;
}

bool ReadConfusion(std::istream& in, TConfusion& confusion)
{
    in >> confusion.Skipped;
    for (auto& row : confusion.Counts)
        for (std::uint64_t& count : row)
            in >> count;
    return static_cast<bool>(in);
}

// Fills result from the worker's exit status and files.
void CollectResult(const std::string& folder, int exitStatus, TPointResult& result)
{
    result.Done = true;
    const std::string messages = (fs::path(folder) / "messages.txt").string();
    std::string text;
    if (exitStatus == ExitOk || exitStatus == ExitPassLimit)
    {
        std::ifstream in(fs::path(folder) / "result.txt", std::ios::binary);
        std::string tag, version, outcome;
        in >> tag >> version >> outcome >> result.Passes >> result.Steps >> result.Seconds;
        if (in && tag + " " + version == ResultTag && ReadConfusion(in, result.Training) &&
            ReadConfusion(in, result.Check))
        {
            result.PassLimit = outcome == "pass-limit";
            return;
        }
        result.Failed = true;
        result.Reason = "the worker's results cannot be read";
        return;
    }
    result.Failed = true;
    result.Reason = LastMessage(messages);
    if (result.Reason.empty())
        result.Reason = "the worker ended with status " + std::to_string(exitStatus);
}

void AppendConfusion(std::string& text, const TConfusion& confusion)
{
    text += ' ';
    AppendUnsigned(text, confusion.Skipped);
    for (const auto& row : confusion.Counts)
        for (const std::uint64_t count : row)
        {
            text += ' ';
            AppendUnsigned(text, count);
        }
}

void ShowProgress(std::size_t done, std::size_t total, std::size_t running, std::size_t failed,
                  double seconds)
{
    std::string line = "\rsweep: " + std::to_string(done) + " of " + std::to_string(total) +
                       " points done, " + std::to_string(running) + " running";
    if (failed != 0)
        line += ", " + std::to_string(failed) + " failed";
    line += ", " + Seconds(seconds) + " s\x1b[K";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

std::vector<std::string> WorkerArguments(const TSweepPlan& plan, const TSweepPoint& point,
                                         const std::string& folder)
{
    std::vector<std::string> arguments = {"sweep-point",
                                          "--hidden",
                                          std::to_string(point.Hidden),
                                          "--errors",
                                          SpreadsText(point.Spreads, ','),
                                          "--train",
                                          plan.Train,
                                          "--check",
                                          plan.Check,
                                          "--folder",
                                          folder};
    if (!plan.MaxPasses.empty())
        arguments.insert(arguments.end(), {"--max-passes", plan.MaxPasses});
    return arguments;
}

} // namespace

std::string MakeWorkFolder()
{
    std::error_code error;
    const fs::path temporary = fs::temp_directory_path(error);
    if (!error)
        for (int attempt = 0; attempt < 100; ++attempt)
        {
#if defined(_WIN32)
            const int pid = _getpid();
#else
            const int pid = static_cast<int>(::getpid());
#endif
            const fs::path folder =
                temporary / ("glem-sweep-" + std::to_string(pid) + "-" + std::to_string(attempt));
            if (fs::create_directory(folder, error))
                return folder.string();
        }
    Fail(ExitIoFailure, "sweep", "cannot make a folder for the points' files in the temporary folder");
    return {};
}

void RunPoints(const TSweepPlan& plan, const std::string& program, const std::string& base,
               std::vector<TPointResult>& results)
{
    const bool live = Platform::StandardErrorIsTerminal();
    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::vector<Platform::TChildProcess> running;
    std::vector<std::size_t> runningPoints;
    std::vector<std::string> folders(plan.Points.size());
    std::size_t next = 0, done = 0, failed = 0;
    while (next < plan.Points.size() || !running.empty())
    {
        // After Ctrl-C no point starts; the workers, which the request reaches as well, stop after their
        // pass.
        if (Platform::StopFlag())
            for (; next < plan.Points.size(); ++next, ++done, ++failed)
            {
                results[next].Done = results[next].Failed = true;
                results[next].Reason = "not run: the sweep was interrupted";
            }
        while (next < plan.Points.size() && running.size() < plan.Jobs)
        {
            const std::size_t index = next++;
            folders[index] = (fs::path(base) / PointFolderName(index, plan.Points[index])).string();
            std::error_code error;
            fs::create_directory(folders[index], error);
            Platform::TChildProcess child;
            std::string problem;
            if (error)
                problem = "cannot make the folder " + folders[index];
            else if (Platform::StartChild(program, WorkerArguments(plan, plan.Points[index], folders[index]),
                                          (fs::path(folders[index]) / "result.txt").string(),
                                          (fs::path(folders[index]) / "messages.txt").string(), child,
                                          problem))
            {
                running.push_back(child);
                runningPoints.push_back(index);
                continue;
            }
            results[index].Done = results[index].Failed = true;
            results[index].Reason = problem;
            ++done;
            ++failed;
        }
        if (live)
            ShowProgress(done, plan.Points.size(), running.size(), failed, elapsed());
        if (running.empty())
            continue;
        int exitStatus = 0;
        const int ended = Platform::WaitForChild(running, exitStatus);
        if (ended < 0)
        {
            // The system lost track of the children: what is still running is reported as failed.
            for (const std::size_t index : runningPoints)
            {
                results[index].Done = results[index].Failed = true;
                results[index].Reason = "the worker could not be waited for";
            }
            done += running.size();
            failed += running.size();
            running.clear();
            runningPoints.clear();
            continue;
        }
        const std::size_t index = runningPoints[static_cast<std::size_t>(ended)];
        running.erase(running.begin() + ended);
        runningPoints.erase(runningPoints.begin() + ended);
        CollectResult(folders[index], exitStatus, results[index]);
        ++done;
        failed += results[index].Failed ? 1 : 0;
    }
    if (live)
    {
        ShowProgress(done, plan.Points.size(), 0, failed, elapsed());
        std::fputs("\n", stderr);
    }
}

std::string PointResultLine(bool finished, const TTrainSummary& summary, const TConfusion& training,
                            const TConfusion& checking)
{
    std::string line(ResultTag);
    line += finished ? " finished " : " pass-limit ";
    AppendUnsigned(line, summary.Passes);
    line += ' ';
    AppendUnsigned(line, summary.Steps);
    line += ' ';
    AppendFixed(line, summary.Seconds);
    AppendConfusion(line, training);
    AppendConfusion(line, checking);
    line += '\n';
    return line;
}
