#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/Csv.h"
#include "common/NumberText.h"
#include "common/Types.h"
#include "common/platform/Interrupt.h"
#include "common/platform/Process.h"
#include "common/platform/Terminal.h"
#include "net/Evaluation.h"

#if defined(_WIN32)
#include <process.h>
#else
#include <unistd.h>
#endif

// A sweep trains one network per point of hidden sizes x spreads. Each point runs in a worker process,
// the program itself started with the hidden command sweep-point, which runs the same steps as the
// commands it stands for:
//   generate TRAIN --errors FX,FZ,MY -o train.pat
//   generate CHECK --errors FX,FZ,MY --seed 2 -o check.pat
//   train train.pat --hidden HIDDEN [--max-passes P] -o net.img
//   evaluate net.img train.pat     (training accuracy)
//   evaluate net.img check.pat     (check accuracy and F1 per class)
// Every command starts from the generator's initial state, so a point's numbers do not depend on the
// other points or on how many workers run at once; only the seconds do.

namespace
{
namespace fs = std::filesystem;

// The check set is drawn from this generator state, so it is not a prefix of the training set, which
// starts from the initial state 1.
constexpr const char* CheckSeed = "2";

// Limits that keep a mistyped list from starting a day of work or an unbounded table.
constexpr std::size_t MaxSweepPoints = 10'000;
// One wait on Windows covers at most 64 processes.
constexpr std::uint64_t MaxJobs = 64;

// The worker's one line of results starts with this word and this version of the layout.
constexpr std::string_view ResultTag = "glem-sweep-point 1";

constexpr std::uint64_t MaxHidden = 1'000'000;
constexpr std::uint64_t MaxSetSamples = 4'000'000;

struct TSweepPoint
{
    std::uint32_t Hidden = 0;
    std::uint32_t Spreads[3] = {};
};

// What one point gave: its numbers, or why it failed.
struct TPointResult
{
    bool Done = false;      // false until the worker has ended
    bool Failed = false;    // the point gave no numbers; Reason says why
    bool PassLimit = false; // training stopped at the pass limit rather than finishing
    std::string Reason;
    std::uint64_t Passes = 0, Steps = 0;
    double Seconds = 0.0;
    TConfusion Training, Check;
};

struct TSweepPlan
{
    std::vector<TSweepPoint> Points;
    std::string Train, Check, MaxPasses; // passed to the workers as given, once checked
    std::uint64_t Jobs = 1;
};

std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (;;)
    {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}

std::string SpreadsText(const std::uint32_t spreads[3], char separator)
{
    return std::to_string(spreads[0]) + separator + std::to_string(spreads[1]) + separator +
           std::to_string(spreads[2]);
}

// Everything is checked before the first worker starts.
int CheckSweepOptions(const TSweepOptions& options, TSweepPlan& plan)
{
    std::vector<std::uint32_t> sizes;
    for (const std::string_view part : Split(options.Hidden, ','))
    {
        std::uint64_t value = 0;
        if (!ParseUnsigned(part, 1, MaxHidden, value))
            return Fail(ExitBadInput, "--hidden '" + options.Hidden + "'",
                        "must be hidden-layer sizes from 1 to 1000000 separated by commas, e.g. 2,5,10");
        sizes.push_back(static_cast<std::uint32_t>(value));
    }
    std::vector<std::array<std::uint32_t, 3>> spreads;
    const std::string errors = options.Errors.empty() ? "0,0,0" : options.Errors;
    for (const std::string_view part : Split(errors, ':'))
    {
        std::array<std::uint32_t, 3> triple{};
        if (!ParseSpreads(part, triple.data()))
            return Fail(ExitBadInput, "--errors '" + options.Errors + "'",
                        "must be spreads FX,FZ,MY of 0 to 2147483647 percent separated by colons, e.g. "
                        "0,0,0:10,10,10");
        spreads.push_back(triple);
    }
    if (sizes.size() * spreads.size() > MaxSweepPoints)
        return Fail(ExitBadInput, "sweep", "more than 10000 points; split the sweep");
    for (const std::uint32_t hidden : sizes)
        for (const auto& triple : spreads)
            plan.Points.push_back({hidden, {triple[0], triple[1], triple[2]}});

    std::uint64_t value = 0;
    if (!ParseUnsigned(options.Train, 1, MaxSetSamples, value))
        return Fail(ExitBadInput, "--train '" + options.Train + "'",
                    "must be a whole number from 1 to 4000000");
    if (!ParseUnsigned(options.Check, 0, MaxSetSamples, value))
        return Fail(ExitBadInput, "--check '" + options.Check + "'",
                    "must be a whole number from 0 to 4000000");
    if (!options.MaxPasses.empty() && !ParseUnsigned(options.MaxPasses, 0, UINT64_MAX, value))
        return Fail(ExitBadInput, "--max-passes '" + options.MaxPasses + "'",
                    "must be a whole number of 0 or more");
    plan.Train = options.Train;
    plan.Check = options.Check;
    plan.MaxPasses = options.MaxPasses;

    plan.Jobs = std::min<std::uint64_t>(Platform::ProcessorCount(), MaxJobs);
    if (!options.Jobs.empty() && !ParseUnsigned(options.Jobs, 1, MaxJobs, plan.Jobs))
        return Fail(ExitBadInput, "--jobs '" + options.Jobs + "'", "must be a whole number from 1 to 64");

    for (const std::string* output : {&options.Csv, &options.Json})
        if (!output->empty())
            if (const int result = CheckOutputPath(*output); result != ExitOk)
                return result;
    if (!options.Csv.empty() && options.Csv == options.Json)
        return Fail(ExitBadInput, options.Json, "is the CSV file as well; choose another file");
    if (!options.Keep.empty())
    {
        std::error_code error;
        fs::create_directory(options.Keep, error);
        if (!fs::is_directory(options.Keep, error))
            return Fail(ExitIoFailure, options.Keep, "cannot be made a folder for the points' files");
    }
    return ExitOk;
}

// A new private folder in the system's temporary folder, or "" after a message.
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

// ----- The table -----

std::string Percent(const TRatio& ratio)
{
    if (!ratio.Defined)
        return "-";
    std::string text;
    AppendDecimal(text, 100.0 * ratio.Value, 2);
    return text;
}

std::string Fraction(const TRatio& ratio, const char* undefined)
{
    if (!ratio.Defined)
        return undefined;
    std::string text;
    AppendFixed(text, ratio.Value);
    return text;
}

std::string Status(const TPointResult& result)
{
    return result.Failed ? "failed" : result.PassLimit ? "pass limit" : "finished";
}

std::string Seconds(double seconds)
{
    std::string text;
    AppendDecimal(text, seconds, 2);
    return text;
}

void AppendColumn(std::string& text, const std::string& field, std::size_t width)
{
    text += field;
    text.append(field.size() < width ? width - field.size() : 1, ' ');
}

std::string FormatTable(const TSweepPlan& plan, const std::vector<TPointResult>& results)
{
    std::string text = "hidden  spreads         passes    steps       seconds   train %  check %  ";
    for (int contact = 0; contact < ContactClassCount; ++contact)
        AppendColumn(text, "F1 " + std::to_string(contact), 8);
    text += "status\n";
    for (std::size_t i = 0; i < plan.Points.size(); ++i)
    {
        const TSweepPoint& point = plan.Points[i];
        const TPointResult& result = results[i];
        AppendColumn(text, std::to_string(point.Hidden), 8);
        AppendColumn(text, SpreadsText(point.Spreads, ','), 16);
        if (result.Failed)
        {
            text += "failed: " + result.Reason + "\n";
            continue;
        }
        AppendColumn(text, std::to_string(result.Passes), 10);
        AppendColumn(text, std::to_string(result.Steps), 12);
        AppendColumn(text, Seconds(result.Seconds), 10);
        AppendColumn(text, Percent(Accuracy(result.Training)), 9);
        AppendColumn(text, Percent(Accuracy(result.Check)), 9);
        for (int contact = 0; contact < ContactClassCount; ++contact)
        {
            const TRatio f1 = F1(result.Check, contact);
            std::string field = "-";
            if (f1.Defined)
            {
                field.clear();
                AppendDecimal(field, f1.Value, 4);
            }
            AppendColumn(text, field, 8);
        }
        text += Status(result) + "\n";
    }
    text += "\nAccuracy: the share of each set recognised, in percent; F1 per class on the check set (";
    for (int contact = 0; contact < ContactClassCount; ++contact)
    {
        text += contact == 0 ? "" : ", ";
        text += std::to_string(contact) + " " + ContactClassName(static_cast<ContactClass>(contact));
    }
    text += "), - where a class has no sample and is never recognised.\n";
    return text;
}

std::string FormatCsv(const TSweepPlan& plan, const std::vector<TPointResult>& results)
{
    std::string text;
    for (const char* field :
         {"hidden", "fx_spread", "fz_spread", "my_spread", "passes", "steps", "seconds", "train_accuracy",
          "check_accuracy", "f1_0", "f1_1", "f1_2", "f1_3", "f1_4", "status", "reason"})
        AppendCsvField(text, field);
    EndCsvRow(text);
    for (std::size_t i = 0; i < plan.Points.size(); ++i)
    {
        const TSweepPoint& point = plan.Points[i];
        const TPointResult& result = results[i];
        AppendCsvField(text, std::to_string(point.Hidden));
        for (const std::uint32_t spread : point.Spreads)
            AppendCsvField(text, std::to_string(spread));
        const bool numbers = !result.Failed;
        AppendCsvField(text, numbers ? std::to_string(result.Passes) : "");
        AppendCsvField(text, numbers ? std::to_string(result.Steps) : "");
        AppendCsvField(text, numbers ? Seconds(result.Seconds) : "");
        AppendCsvField(text, numbers ? Fraction(Accuracy(result.Training), "") : "");
        AppendCsvField(text, numbers ? Fraction(Accuracy(result.Check), "") : "");
        for (int contact = 0; contact < ContactClassCount; ++contact)
            AppendCsvField(text, numbers ? Fraction(F1(result.Check, contact), "") : "");
        AppendCsvField(text, Status(result));
        AppendCsvField(text, result.Reason);
        EndCsvRow(text);
    }
    return text;
}

// A JSON string; the reason of a failure may hold any byte of a path.
std::string JsonString(std::string_view value)
{
    std::string text = "\"";
    for (const char c : value)
    {
        if (c == '"' || c == '\\')
        {
            text += '\\';
            text += c;
        }
        else if (static_cast<unsigned char>(c) < 0x20)
        {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            text += escape;
        }
        else
            text += c;
    }
    return text + "\"";
}

std::string FormatJson(const TSweepPlan& plan, const std::vector<TPointResult>& results)
{
    std::string text = "{\"train\": " + plan.Train + ", \"check\": " + plan.Check +
                       ", \"max_passes\": " + (plan.MaxPasses.empty() ? "null" : plan.MaxPasses) +
                       ",\n \"points\": [";
    for (std::size_t i = 0; i < plan.Points.size(); ++i)
    {
        const TSweepPoint& point = plan.Points[i];
        const TPointResult& result = results[i];
        text += i == 0 ? "\n  " : ",\n  ";
        text += "{\"hidden\": " + std::to_string(point.Hidden) + ", \"spreads\": [" +
                SpreadsText(point.Spreads, ',') + "], \"status\": " + JsonString(Status(result));
        if (result.Failed)
        {
            text += ", \"reason\": " + JsonString(result.Reason) + "}";
            continue;
        }
        text += ", \"passes\": " + std::to_string(result.Passes) +
                ", \"steps\": " + std::to_string(result.Steps) + ", \"seconds\": " + Seconds(result.Seconds) +
                ", \"train_accuracy\": " + Fraction(Accuracy(result.Training), "null") +
                ", \"check_accuracy\": " + Fraction(Accuracy(result.Check), "null") + ", \"f1\": [";
        for (int contact = 0; contact < ContactClassCount; ++contact)
            text += (contact == 0 ? "" : ", ") + Fraction(F1(result.Check, contact), "null");
        text += "]}";
    }
    text += "]}\n";
    return text;
}

// ----- Running the points -----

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

// Runs every point, at most plan.Jobs at once, in the order of the list; a point that cannot start
// is marked failed and the others go on.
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
} // namespace

int RunSweep(const TSweepOptions& options)
{
    PrepareCore();
    TSweepPlan plan;
    if (const int result = CheckSweepOptions(options, plan); result != ExitOk)
        return result;
    const std::string program = Platform::OwnProgramPath();
    if (program.empty())
        return Fail(ExitIoFailure, "sweep", "cannot find the program's own file to start its workers");
    const std::string base = options.Keep.empty() ? MakeWorkFolder() : options.Keep;
    if (base.empty())
        return ExitIoFailure;

    std::vector<TPointResult> results(plan.Points.size());
    Platform::CatchStopRequests(
        "\nglem-cli: sweep: stopping: no further point starts, the table shows the points done\n");
    RunPoints(plan, program, base, results);
    if (options.Keep.empty())
    {
        std::error_code ignored;
        fs::remove_all(base, ignored);
    }

    bool anyFailed = false, anyCheck = false;
    for (const TPointResult& result : results)
    {
        anyFailed = anyFailed || result.Failed;
        anyCheck = anyCheck || (!result.Failed && result.Check.Classified() != 0);
    }
    if (!anyCheck)
        Warn("sweep",
             "no check set holds a sample with a class from 0 to 4; check accuracy and F1 are empty");
    int status = Platform::StopFlag() ? ExitInterrupted : anyFailed ? ExitSomePointsFailed : ExitOk;
    if (!options.Csv.empty())
        if (const int result = WriteResultFile(options.Csv, FormatCsv(plan, results)); result != ExitOk)
            status = result;
    if (!options.Json.empty())
        if (const int result = WriteResultFile(options.Json, FormatJson(plan, results)); result != ExitOk)
            status = result;
    if (!WriteOutput(FormatTable(plan, results)))
        return ExitIoFailure;
    const int flushed = FinishOutput();
    return flushed != ExitOk ? flushed : status;
}

int RunSweepPoint(const TSweepPointOptions& options)
{
    const fs::path folder(options.Folder);
    const std::string train = (folder / "train.pat").string();
    const std::string check = (folder / "check.pat").string();
    const std::string net = (folder / "net.img").string();
    if (const int result = RunGenerate({options.Train, train, options.Errors, "", ""}); result != ExitOk)
        return result;
    if (const int result = RunGenerate({options.Check, check, options.Errors, "", CheckSeed});
        result != ExitOk)
        return result;
    TTrainSummary summary;
    const int trained = RunTrainWithSummary({train, options.Hidden, "", net, options.MaxPasses, ""}, summary);
    if (trained != ExitOk && trained != ExitPassLimit)
        return trained;
    TConfusion training, checking;
    if (const int result = EvaluateFiles(net, train, training); result != ExitOk)
        return result;
    if (const int result = EvaluateFiles(net, check, checking); result != ExitOk)
        return result;

    std::string line(ResultTag);
    line += trained == ExitOk ? " finished " : " pass-limit ";
    AppendUnsigned(line, summary.Passes);
    line += ' ';
    AppendUnsigned(line, summary.Steps);
    line += ' ';
    AppendFixed(line, summary.Seconds);
    AppendConfusion(line, training);
    AppendConfusion(line, checking);
    line += '\n';
    if (!WriteOutput(line))
        return ExitIoFailure;
    return FinishOutput();
}
