#include "cli/SweepWorkers.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/NetOptions.h"
#include "cli/SweepPlan.h"
#include "cli/SweepTable.h"
#include "common/NumberText.h"
#include "common/TextFile.h"
#include "common/platform/Interrupt.h"
#include "common/platform/Process.h"
#include "common/platform/Terminal.h"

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

// Why a worker that left no message failed, when its disk is full: a full disk leaves no room for the
// message either. Empty when there is room.
std::string FullDiskReason(const std::string& folder)
{
    // Less than this is too little for a point's messages and its line of results.
    constexpr std::uintmax_t LeastRoom = 64 * 1024;
    std::error_code error;
    const fs::space_info space = fs::space(folder, error);
    if (error || space.available >= LeastRoom)
        return {};
    return "no space left on the device for the point's files in " + fs::path(folder).parent_path().string();
}

// Fills result from the worker's exit status and files; stopping tells that the sweep asked the workers
// to stop.
void CollectResult(const std::string& folder, int exitStatus, bool stopping, TPointResult& result)
{
    result.Done = true;
    const std::string messages = (fs::path(folder) / "messages.txt").string();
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
        result.Reason = FullDiskReason(folder);
        if (result.Reason.empty())
            result.Reason = "the worker's results cannot be read";
        return;
    }
    // A worker that the sweep stopped ends with the status of an interrupted run, or by the signal
    // that the second request sends.
    if (stopping && (exitStatus == ExitInterrupted || exitStatus == 128 + 9 || exitStatus == 128 + 15))
    {
        result.Interrupted = true;
        return;
    }
    result.Failed = true;
    result.Reason = LastMessage(messages);
    if (result.Reason.empty())
        result.Reason = FullDiskReason(folder);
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
                                          std::to_string(plan.Train),
                                          "--check",
                                          std::to_string(plan.Check),
                                          "--folder",
                                          folder,
                                          "--parent",
                                          std::to_string(Platform::OwnProcessId())};
    if (plan.PassLimit)
        arguments.insert(arguments.end(), {"--max-passes", std::to_string(plan.MaxPasses)});
    if (plan.ShowParams)
        for (std::string& argument : NetParamArguments(point.Params))
            arguments.push_back(std::move(argument));
    return arguments;
}

// The name of a work folder, "glem-sweep-PID-N", and the id of the sweep that made it.
constexpr std::string_view WorkFolderPrefix = "glem-sweep-";
// The lock file that a sweep holds in its work folder, or in the folder of --keep, while it runs.
constexpr const char* LockName = "glem-sweep.lock";

bool WorkFolderOwner(const std::string& name, std::int64_t& owner)
{
    if (!name.starts_with(WorkFolderPrefix))
        return false;
    const std::string rest = name.substr(WorkFolderPrefix.size());
    const std::size_t dash = rest.find('-');
    std::uint64_t id = 0, attempt = 0;
    if (dash == std::string::npos ||
        !ParseUnsigned(std::string_view(rest).substr(0, dash), 1, INT64_MAX, id) ||
        !ParseUnsigned(std::string_view(rest).substr(dash + 1), 0, UINT64_MAX, attempt))
        return false;
    owner = static_cast<std::int64_t>(id);
    return true;
}
} // namespace

TSweepFolder::~TSweepFolder()
{
    Release();
}

int TSweepFolder::Lock(const std::string& folder)
{
    Path = folder;
    LockPath = (fs::path(folder) / LockName).string();
    std::int64_t holder = 0;
    switch (Platform::TakeLock(LockPath, Hold, holder))
    {
    case Platform::LockTaken:
        return ExitOk;
    case Platform::LockHeld:
        Path.clear();
        return Fail(ExitBadInput, folder,
                    "is in use by another sweep" +
                        (holder != 0 ? " (process " + std::to_string(holder) + ")" : "") +
                        "; give each sweep a folder of its own, or wait until the other one has ended");
    default:
        Path.clear();
        return Fail(ExitIoFailure, folder, "cannot hold the lock file " + LockPath + " of the sweep");
    }
}

int TSweepFolder::MakeTemporary()
{
    std::error_code error;
    const fs::path temporary = fs::temp_directory_path(error);
    if (!error)
        for (int attempt = 0; attempt < 100; ++attempt)
        {
            const fs::path folder =
                temporary / (std::string(WorkFolderPrefix) + std::to_string(Platform::OwnProcessId()) + "-" +
                             std::to_string(attempt));
            if (!fs::create_directory(folder, error))
                continue;
            const int result = Lock(folder.string());
            Temporary = result == ExitOk;
            if (result != ExitOk)
                fs::remove_all(folder, error);
            return result;
        }
    return Fail(ExitIoFailure, "sweep", "cannot make a folder for the points' files in the temporary folder");
}

void TSweepFolder::Release()
{
    if (Path.empty())
        return;
    Platform::ReleaseLock(Hold, LockPath);
    if (Temporary)
    {
        std::error_code ignored;
        fs::remove_all(Path, ignored);
    }
    Path.clear();
}

void RemoveEndedWorkFolders()
{
    std::error_code error;
    const fs::path temporary = fs::temp_directory_path(error);
    if (error)
        return;
    std::vector<fs::path> ended;
    for (fs::directory_iterator entry(temporary, error), end; !error && entry != end; entry.increment(error))
    {
        std::int64_t owner = 0;
        std::error_code ignored;
        if (!WorkFolderOwner(entry->path().filename().string(), owner) || !entry->is_directory(ignored) ||
            entry->is_symlink(ignored) || owner == Platform::OwnProcessId() ||
            Platform::ProcessIsRunning(owner))
            continue;
        ended.push_back(entry->path());
    }
    for (const fs::path& folder : ended)
    {
        // The lock tells a sweep of another system that shares the folder (a container) from one that
        // ended; a folder without a lock file is a sweep's that ended before it could make one, or one
        // that another is making this instant, which is never this old.
        const std::string lockPath = (folder / LockName).string();
        std::error_code ignored;
        const bool hasLock = fs::exists(lockPath, ignored);
        if (!hasLock)
        {
            const auto age = fs::file_time_type::clock::now() - fs::last_write_time(folder, ignored);
            if (ignored || age < std::chrono::minutes(1))
                continue;
        }
        Platform::TFileLock lock;
        std::int64_t holder = 0;
        if (hasLock && Platform::TakeLock(lockPath, lock, holder) != Platform::LockTaken)
            continue;
        Platform::ReleaseLock(lock, lockPath);
        fs::remove_all(folder, ignored);
    }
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
    int requestsPassedOn = 0;
    // A worker's answer is looked for this often, so that a request is passed on within this time.
    constexpr int WaitMilliseconds = 50;
    while (next < plan.Points.size() || !running.empty())
    {
        // After the first request no point starts and the workers stop at their next check; after the
        // second they are ended at once.
        const int requests = Platform::StopRequestCount();
        if (requests > requestsPassedOn)
        {
            for (const Platform::TChildProcess& worker : running)
                requests == 1 ? Platform::StopWorker(worker) : Platform::EndWorker(worker);
            requestsPassedOn = requests;
        }
        if (requests > 0)
            for (; next < plan.Points.size(); ++next, ++done)
            {
                results[next].Done = results[next].Interrupted = true;
                results[next].Reason = "not started";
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
            else if (Platform::StartWorker(program, WorkerArguments(plan, plan.Points[index], folders[index]),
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
        const int ended = Platform::WaitForChild(running, exitStatus, WaitMilliseconds);
        if (ended == Platform::NoChildEnded)
            continue;
        if (ended < 0)
        {
            // The system lost track of the children: what is still running is ended and reported as
            // failed.
            for (std::size_t i = 0; i < running.size(); ++i)
            {
                Platform::EndWorker(running[i]);
                results[runningPoints[i]].Done = results[runningPoints[i]].Failed = true;
                results[runningPoints[i]].Reason = "the worker could not be waited for";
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
        CollectResult(folders[index], exitStatus, requestsPassedOn > 0, results[index]);
        // A point's files go as soon as it is done, so that the disk holds at most --jobs points' worth.
        if (plan.Keep.empty())
        {
            std::error_code ignored;
            fs::remove_all(folders[index], ignored);
        }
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
