/*
 * Runs the sweep command of glem-cli as a child process and checks its exit statuses, its tables,
 * and the files, folders and processes it leaves behind. The usual path is a sweep that writes
 * sweep.csv into the test's folder, CsvRows to split that file, and the Column numbers to pick
 * fields, with the heading as row 0 and the points from row 1 on. The interruption tests move the
 * temporary folder into the test's own folder, so that leftover work folders and workers can be
 * told from those of other sweeps. Tests that need running workers are skipped under emulation.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/cli/CliRunner.h"

#ifdef __linux__
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace
{
// The number after "key": in JSON text, as written.
std::string JsonField(const std::string& json, const std::string& key)
{
    // The match points into json rather than copying it; the conversion to std::string on return
    // makes the copy.
    std::smatch match;
    // The value runs up to the next comma, closing brace or closing bracket, and the first
    // occurrence of the key wins. The key goes into the pattern unescaped, so it must hold no
    // regex characters.
    if (!std::regex_search(json, match, std::regex("\"" + key + "\": ([^,}\\]]+)")))
        return "<missing>";
    return match[1];
}

// The rows of a CSV text as fields: quoted fields may hold commas and doubled quotes; every row ends
// in CR LF.
std::vector<std::vector<std::string>> CsvRows(const std::string& text)
{
    // A small state machine over the characters: field collects the current field, row the
    // finished fields, and quoted says whether separators count as plain text. An empty text gives
    // no rows.
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (quoted)
        {
            // A doubled quote inside a quoted field stands for one quote, and the ++i steps over
            // the second. So "a""b" is read as a"b, while a single quote ends the quoted part.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += text[++i];
            else if (c == '"')
                quoted = false;
            else
                field += c;
        }
        else if (c == '"')
            quoted = true;
        else if (c == ',')
            row.push_back(std::exchange(field, {}));
        else if (c == '\r')
        {
            // If CR is the last character, text[i + 1] is the terminating null of the string, so
            // the check fails without reading past the end.
            EXPECT_EQ(text[i + 1], '\n');
            ++i;
            row.push_back(std::exchange(field, {}));
            rows.push_back(std::exchange(row, {}));
        }
        else
            field += c;
    }
    // Fields are moved into a row at CR LF only, so anything still held here means that the text
    // stopped in the middle of a row.
    EXPECT_TRUE(row.empty() && field.empty()) << "CR LF after the last row";
    return rows;
}

// The columns of the sweep's CSV table.
enum Column
{
    // A plain enum, so that the names convert to indexes into a row without a cast. Columns 1 to 3
    // have no name here.
    HiddenColumn = 0,
    PassesColumn = 4,
    StepsColumn = 5,
    SecondsColumn = 6,
    TrainColumn = 7,
    CheckColumn = 8,
    // The first of five neighbouring columns, one for each class from 0 to 4: class 4 is at 9 + 4
    // = 13, right before StatusColumn.
    FirstF1Column = 9,
    StatusColumn = 14,
    ReasonColumn = 15,
};

class SweepTest : public TCliTest
{
};

TEST_F(SweepTest, EachPointEqualsTheCommandsItStandsFor)
{
    if (CliIsEmulated)
        GTEST_SKIP() << NoWorkersUnderEmulation;
    // Two hidden sizes times two error settings make four points, which with the heading gives the
    // five rows expected below.
    const TCliRun sweep =
        Run({"sweep", "--hidden", "3,6", "--errors", "0,0,0:20,10,5", "--train", "300", "--check", "200",
             "--max-passes", "40", "--jobs", "2", "--csv", "sweep.csv", "--keep", "kept"});
    ASSERT_EQ(sweep.Status, 0) << sweep.Err;
    const std::vector<std::vector<std::string>> rows = CsvRows(ReadFile(Path("sweep.csv")));
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].size(), 16u);
    EXPECT_EQ(rows[0][0], "hidden");

    struct TPoint
    {
        std::size_t Row;
        const char* Hidden;
        const char* Errors;
        const char* Folder;
    };
    // The first and the last point. The hidden size is the outer loop of the sweep: row 1 is 3
    // with 0,0,0 and row 4 is 6 with 20,10,5. The folder name repeats the point's number, hidden
    // size and errors.
    const TPoint points[] = {{1, "3", "0,0,0", "001-h3-e0-0-0"}, {4, "6", "20,10,5", "004-h6-e20-10-5"}};
    for (const TPoint& point : points)
    {
        SCOPED_TRACE(point.Folder);
        const std::vector<std::string>& row = rows[point.Row];
        ASSERT_EQ(row.size(), 16u);
        ASSERT_EQ(row[HiddenColumn], point.Hidden);
        ASSERT_EQ(Run({"generate", "300", "--errors", point.Errors, "-o", "train.pat"}).Status, 0);
        // The sweep gets no seed, yet its check set has to equal the one made with seed 2, and its
        // training set the one made with the default seed.
        ASSERT_EQ(Run({"generate", "200", "--errors", point.Errors, "--seed", "2", "-o", "check.pat"}).Status,
                  0);
        const TCliRun train =
            Run({"train", "train.pat", "--hidden", point.Hidden, "--max-passes", "40", "-o", "net.img"});
        // Status 3 means that training stopped at the pass limit, which is a usable result here
        // and has its own text in the status column.
        ASSERT_TRUE(train.Status == 0 || train.Status == 3) << train.Err;
        EXPECT_EQ(row[StatusColumn], train.Status == 0 ? "finished" : "pass limit");
        // The comma after the steps is part of the search: without it, 12 steps in the table would
        // also match 120 in the output.
        EXPECT_NE(train.Err.find("passes " + row[PassesColumn] + ", steps " + row[StepsColumn] + ","),
                  std::string::npos)
            << train.Err;

        const TCliRun trainEval = Run({"evaluate", "net.img", "train.pat", "--json"});
        const TCliRun checkEval = Run({"evaluate", "net.img", "check.pat", "--json"});
        ASSERT_EQ(trainEval.Status, 0);
        ASSERT_EQ(checkEval.Status, 0);
        EXPECT_EQ(row[TrainColumn], JsonField(trainEval.Out, "accuracy"));
        EXPECT_EQ(row[CheckColumn], JsonField(checkEval.Out, "accuracy"));
        std::smatch f1;
        // Finds the five f1 values in order. A dot does not match a line break in this regex
        // syntax, hence (.|\n) between them.
        ASSERT_TRUE(std::regex_search(checkEval.Out, f1,
                                      std::regex("\"f1\": ([^}]+)\\}(.|\\n)*\"f1\": ([^}]+)\\}"
                                                 "(.|\\n)*\"f1\": ([^}]+)\\}(.|\\n)*"
                                                 "\"f1\": ([^}]+)\\}(.|\\n)*\"f1\": ([^}]+)\\}")));
        for (int contact = 0; contact < 5; ++contact)
        {
            // The groups between the values are numbered too, so the values are the odd groups:
            // class 0 is group 1 and class 4 is group 9.
            const std::string expected = f1[1 + 2 * contact];
            // An F1 that has no value is null in the JSON but an empty field in the CSV.
            EXPECT_EQ(row[FirstF1Column + contact], expected == "null" ? "" : expected)
                << "class " << contact;
        }

        // The kept files are the commands' files, byte for byte.
        for (const char* name : {"train.pat", "check.pat", "net.img"})
            EXPECT_EQ(ReadFile(Path("kept/" + std::string(point.Folder) + "/" + name)), ReadFile(Path(name)))
                << name;
    }
    // The check set is not a part of the training set.
    EXPECT_NE(ReadFile(Path("check.pat")).substr(5, 200), ReadFile(Path("train.pat")).substr(5, 200));
}

TEST_F(SweepTest, NumbersDoNotDependOnTheJobs)
{
    if (CliIsEmulated)
        GTEST_SKIP() << NoWorkersUnderEmulation;
    // Holds the rows of the run with one job, against which the runs with two and three jobs are
    // compared.
    std::vector<std::vector<std::string>> first;
    for (const char* jobs : {"1", "2", "3"})
    {
        SCOPED_TRACE(jobs);
        const TCliRun sweep =
            Run({"sweep", "--hidden", "2,4,9", "--errors", "0,0,0:30,30,30", "--train", "200", "--check",
                 "100", "--max-passes", "30", "--jobs", jobs, "--csv", "sweep.csv", "--json", "sweep.json"});
        ASSERT_EQ(sweep.Status, 0) << sweep.Err;
        std::vector<std::vector<std::string>> rows = CsvRows(ReadFile(Path("sweep.csv")));
        // Six points and the heading. The seconds are blanked next, because the time taken differs
        // from run to run.
        ASSERT_EQ(rows.size(), 7u);
        for (auto& row : rows)
            row[SecondsColumn] = "";
        if (first.empty())
            first = rows;
        EXPECT_EQ(rows, first);
        // The text table and the JSON say the same as the CSV.
        EXPECT_NE(sweep.Out.find("hidden  spreads"), std::string::npos) << sweep.Out;
        // Three lines more than the six points, the heading among them.
        EXPECT_EQ(std::count(sweep.Out.begin(), sweep.Out.end(), '\n'), 9) << sweep.Out;
        const std::string json = ReadFile(Path("sweep.json"));
        // Row 6 is the last point, hidden 9 with 30,30,30. The text searched for is built from its
        // CSV fields, so the two files have to agree.
        EXPECT_NE(json.find("{\"hidden\": 9, \"spreads\": [30,30,30], \"status\": \"" +
                            rows[6][StatusColumn] + "\", \"passes\": " + rows[6][PassesColumn] +
                            ", \"steps\": " + rows[6][StepsColumn]),
                  std::string::npos)
            << json;
    }
}

TEST_F(SweepTest, FailedPointIsReportedAndTheOthersGoOn)
{
    if (CliIsEmulated)
        GTEST_SKIP() << NoWorkersUnderEmulation;
    // The second point's network cannot be saved: a folder stands where its file would go.
    std::filesystem::create_directories(Path("kept/002-h5-e0-0-0/net.img"));
    // No --errors is given, so each point uses 0,0,0; that is why the blocked folder above is
    // named 002-h5-e0-0-0.
    const TCliRun sweep = Run({"sweep", "--hidden", "4,5,6", "--train", "100", "--check", "50",
                               "--max-passes", "20", "--jobs", "2", "--csv", "sweep.csv", "--keep", "kept"});
    // One failed point is enough for status 6, but the table is still written with all three
    // points.
    EXPECT_EQ(sweep.Status, 6) << sweep.Err;
    const std::vector<std::vector<std::string>> rows = CsvRows(ReadFile(Path("sweep.csv")));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2][StatusColumn], "failed");
    EXPECT_NE(rows[2][ReasonColumn].find("net.img: is a folder, not a file"), std::string::npos)
        << rows[2][ReasonColumn];
    EXPECT_EQ(rows[2][PassesColumn], "");
    for (const std::size_t row : {1u, 3u})
    {
        EXPECT_NE(rows[row][StatusColumn], "failed") << rows[row][ReasonColumn];
        EXPECT_NE(rows[row][TrainColumn], "");
    }
    EXPECT_NE(sweep.Out.find("failed: "), std::string::npos) << sweep.Out;
}

TEST_F(SweepTest, CheckSetWithoutSamplesLeavesTheCheckColumnsEmpty)
{
    if (CliIsEmulated)
        GTEST_SKIP() << NoWorkersUnderEmulation;
    // With --check 0 there is nothing to measure on, which is a warning and not an error: the
    // status stays 0.
    const TCliRun sweep = Run({"sweep", "--hidden", "4", "--train", "100", "--check", "0", "--max-passes",
                               "5", "--csv", "sweep.csv"});
    EXPECT_EQ(sweep.Status, 0) << sweep.Err;
    EXPECT_NE(sweep.Err.find("no check set holds a sample with a class from 0 to 4"), std::string::npos)
        << sweep.Err;
    const std::vector<std::vector<std::string>> rows = CsvRows(ReadFile(Path("sweep.csv")));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NE(rows[1][TrainColumn], "");
    // Columns 8 to 13, the check accuracy and the five F1 values, all come from the check set. The
    // failure message names the column from the heading row.
    for (std::size_t column = CheckColumn; column < StatusColumn; ++column)
        EXPECT_EQ(rows[1][column], "") << rows[0][column];
}

TEST_F(SweepTest, SweepWithoutAFinishedPointSaysSo)
{
    if (CliIsEmulated)
        GTEST_SKIP() << NoWorkersUnderEmulation;
    // Neither point's network can be saved: a folder stands where each file would go.
    for (const char* point : {"001-h4-e0-0-0", "002-h5-e0-0-0"})
        std::filesystem::create_directories(Path("kept/" + std::string(point) + "/net.img"));
    const TCliRun sweep = Run({"sweep", "--hidden", "4,5", "--train", "20", "--check", "10", "--max-passes",
                               "2", "--keep", "kept"});
    EXPECT_EQ(sweep.Status, 6) << sweep.Err;
    EXPECT_NE(sweep.Err.find("glem-cli: sweep: warning: no point finished; each row says why\n"),
              std::string::npos)
        << sweep.Err;
    // When no point has finished, the warning about the check set must not appear beside the one
    // that gives the real cause.
    EXPECT_EQ(sweep.Err.find("no check set"), std::string::npos) << sweep.Err;
}

TEST_F(SweepTest, OutOfRangeValuesAreRefusedBeforeAnyWork)
{
    // Args starts with an option and its value, since the trace below reads the first two entries.
    struct TCase
    {
        std::vector<std::string> Args;
        int Status;
        const char* Message;
    };
    // Valid small values for the options a case does not set, so that only the case's own value
    // can be the cause of the refusal.
    const std::vector<std::string> good = {"--hidden", "2", "--train", "10", "--check", "10"};
    const TCase cases[] = {
        {{"--hidden", "0"}, 2, "--hidden '0'"},
        {{"--hidden", "2,1000001"}, 2, "from 1 to 1000000"},
        {{"--hidden", "2,,3"}, 2, "from 1 to 1000000"},
        {{"--hidden", ""}, 2, "the value is empty"},
        {{"--errors", "1,2"}, 2, "separated by colons"},
        {{"--errors", "0,0,0:-1,0,0"}, 2, "separated by colons"},
        {{"--errors", "0,0,0:2147483648,0,0"}, 2, "separated by colons"},
        {{"--errors", "0,0,0:"}, 2, "separated by colons"},
        {{"--train", "0"}, 2, "from 1 to 4000000"},
        {{"--check", "4000001"}, 2, "from 0 to 4000000"},
        {{"--jobs", "0"}, 2, "from 1 to 64"},
        {{"--jobs", "65"}, 2, "from 1 to 64"},
        {{"--max-passes", "x"}, 2, "--max-passes 'x'"},
        {{"--csv", "no/sweep.csv"}, 1, "does not exist"},
        {{"--csv", "same", "--json", "same"}, 2, "is the CSV file as well"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Args[0] + " " + c.Args[1]);
        std::vector<std::string> args = {"sweep", "--keep", "kept"};
        // Goes through good in pairs of option and value and leaves out the options the case sets
        // itself. For {"--hidden", "0"} the command becomes sweep --keep kept --train 10 --check
        // 10 --hidden 0.
        for (std::size_t i = 0; i < good.size(); i += 2)
            if (std::find(c.Args.begin(), c.Args.end(), good[i]) == c.Args.end())
                args.insert(args.end(), {good[i], good[i + 1]});
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        const TCliRun run = Run(args);
        EXPECT_EQ(run.Status, c.Status);
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
        EXPECT_EQ(run.Out, "");
        EXPECT_FALSE(FileExists(Path("kept"))) << "no point was started";
    }
}

// A sweep whose points each take far longer than the tests wait: a pass over 20,000 samples with a
// hidden layer of 20,000 neurons.
const std::vector<std::string> LongSweep = {
    "sweep", "--hidden", "20000,20000,20000", "--train", "20000",     "--check", "100", "--jobs",
    "2",     "--csv",    "sweep.csv",         "--json",  "sweep.json"};

// The work folders that sweeps have left in folder.
std::vector<std::string> WorkFolders(const std::string& folder)
{
    // rfind with position 0 can match only at the start of the name, which makes it a prefix test.
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("glem-sweep-", 0) == 0)
            found.push_back(entry.path().filename().string());
    return found;
}

// The processes whose command line holds every one of the words: the workers a sweep left running.
int ProcessesWith(const std::vector<std::string>& words)
{
    int count = 0;
#ifdef __linux__
    for (const auto& entry : std::filesystem::directory_iterator("/proc"))
    {
        // The arguments in cmdline are separated by null bytes, which a std::string holds like
        // other characters, so a word is found within a single argument.
        std::ifstream in(entry.path() / "cmdline", std::ios::binary);
        const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A process that ended after the listing cannot be read and gives an empty line. It must
        // not count, even for an empty list of words.
        bool all = !line.empty();
        for (const std::string& word : words)
            all = all && line.find(word) != std::string::npos;
        count += all ? 1 : 0;
    }
#else
    // Without /proc the count stays 0, so waiting for the workers to end returns at once.
    static_cast<void>(words);
#endif
    return count;
}

// Waits up to a few seconds for the workers with the words to end: how many are left.
int WorkersLeftAfterAWhile(const std::vector<std::string>& words)
{
    // At most 300 waits of 10 ms, about 3 seconds plus the time of the scans; the loop ends early
    // once no worker is left.
    for (int i = 0; i < 300 && ProcessesWith(words) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return ProcessesWith(words);
}

TEST_F(SweepTest, StopRequestsEndThePointsAndTheTableIsWritten)
{
    if (CliIsEmulated)
        GTEST_SKIP() << NoWorkersUnderEmulation;
    if (!CliTakesStopRequests)
        GTEST_SKIP() << NoStopRequestsHere;
    struct TCase
    {
        const char* What;
        std::vector<TTimedSignal> Signals;
    };
    // The last case names the text "stopping" in its second signal, so that this request comes
    // after the program has answered the first one.
    const TCase cases[] = {
        {"SIGTERM, what timeout and kill send", {{1.0, SIGTERM}}},
        {"Ctrl-C", {{1.0, SIGINT}}},
        {"a second request ends the workers at once", {{1.0, SIGTERM}, {0.0, SIGTERM, nullptr, "stopping"}}},
    };
    // Work folders are looked for in this folder, and its path in a worker's command line shows
    // that the worker belongs to this test.
    const std::string temporary = Path("tmp");
    std::filesystem::create_directory(temporary);
    const TTemporaryFolderOverride override(temporary);
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.What);
        const TCliRun run = RunCliWithSignals(Folder, LongSweep, c.Signals);
        EXPECT_EQ(run.Status, 130) << run.Err;
        EXPECT_NE(run.Err.find("glem-cli: sweep: stopping: no further point starts"), std::string::npos)
            << run.Err;
        EXPECT_NE(run.Err.find("no point finished before the sweep was interrupted"), std::string::npos)
            << run.Err;
        // The rows of the two points under way and of the one never started, in all three tables.
        const std::vector<std::vector<std::string>> rows = CsvRows(ReadFile(Path("sweep.csv")));
        // LongSweep has three points and two jobs: the first two are under way when the signal
        // comes and the third still waits, hence its reason "not started".
        ASSERT_EQ(rows.size(), 4u);
        for (const std::size_t row : {1u, 2u, 3u})
            EXPECT_EQ(rows[row][StatusColumn], "interrupted") << row;
        EXPECT_EQ(rows[3][ReasonColumn], "not started");
        const nlohmann::json json = nlohmann::json::parse(ReadFile(Path("sweep.json")));
        ASSERT_EQ(json["points"].size(), 3u);
        EXPECT_EQ(json["points"][0]["status"], "interrupted");
        EXPECT_EQ(SplitLines(run.Out)[1].substr(24), "interrupted");
        EXPECT_EQ(SplitLines(run.Out)[3].substr(24), "interrupted: not started");
        EXPECT_EQ(WorkFolders(temporary), std::vector<std::string>{}) << "the work folder goes";
        // Both words have to match, so the workers of a sweep running elsewhere at the same time
        // are not counted.
        EXPECT_EQ(WorkersLeftAfterAWhile({"sweep-point", temporary}), 0);
    }
}

TEST_F(SweepTest, KilledSweepTakesItsWorkersAlongAndTheNextSweepRemovesItsFolder)
{
    if (CliIsEmulated)
        GTEST_SKIP() << NoWorkersUnderEmulation;
#ifndef __linux__
    GTEST_SKIP() << "the running workers are found through /proc";
#endif
    const std::string temporary = Path("tmp");
    std::filesystem::create_directory(temporary);
    const TTemporaryFolderOverride override(temporary);
    // SIGKILL cannot be caught, so the sweep gets no chance to stop its workers or tidy up; the
    // workers have to notice its end by themselves.
    const TCliRun killed = RunCliWithSignals(Folder, LongSweep, {{1.0, SIGKILL}});
    EXPECT_EQ(killed.Status, 128 + SIGKILL);
    EXPECT_EQ(WorkersLeftAfterAWhile({"sweep-point", temporary}), 0) << "the workers end with the sweep";
    EXPECT_EQ(WorkFolders(temporary).size(), 1u) << "a killed sweep cannot remove its folder";

    // An ordinary short sweep with the same temporary folder. Afterwards neither its own work
    // folder nor the one left by the killed sweep may remain.
    const TCliRun next =
        Run({"sweep", "--hidden", "2", "--train", "10", "--check", "10", "--max-passes", "1"});
    EXPECT_EQ(next.Status, 0) << next.Err;
    EXPECT_EQ(WorkFolders(temporary), std::vector<std::string>{}) << "the next sweep removes the folder";
}

TEST_F(SweepTest, KeptFolderBelongsToOneSweep)
{
    if (CliIsEmulated)
        GTEST_SKIP() << NoWorkersUnderEmulation;
    if (!CliTakesStopRequests)
        GTEST_SKIP() << NoStopRequestsHere;
    std::vector<std::string> first = LongSweep;
    first.insert(first.end(), {"--keep", "kept"});
    TCliRun second;
    // The first entry carries a function instead of a signal: after a second it runs the other
    // sweep to its end while the first still holds the folder. Only then does SIGTERM stop the
    // first.
    const TCliRun run = RunCliWithSignals(Folder, first,
                                          {{1.0, 0,
                                            [&] {
                                                second =
                                                    Run({"sweep", "--hidden", "2", "--train", "10", "--check",
                                                         "10", "--keep", "kept", "--csv", "second.csv"});
                                            }},
                                           {0.0, SIGTERM}});
    EXPECT_EQ(run.Status, 130) << run.Err;
    // The second sweep is refused before it does any work, so its CSV file must not exist either.
    EXPECT_EQ(second.Status, 2) << second.Err;
    EXPECT_NE(second.Err.find("glem-cli: kept: is in use by another sweep (process "), std::string::npos)
        << second.Err;
    EXPECT_FALSE(FileExists(Path("second.csv")));
    // The folder is free again once the first sweep has ended.
    const TCliRun third = Run(
        {"sweep", "--hidden", "2", "--train", "10", "--check", "10", "--max-passes", "1", "--keep", "kept"});
    EXPECT_EQ(third.Status, 0) << third.Err;
    // The lock file is removed when a sweep ends normally, so it does not stay among the kept
    // files.
    EXPECT_FALSE(FileExists(Path("kept/glem-sweep.lock")));
}

#ifdef __linux__
// Runs glem-cli with args in folder, with the system's temporary folder on a file system of its own of
// sizeKiB: 77 where this process may not mount one.
int RunWithSmallTemporaryFolder(const std::string& folder, const std::vector<std::string>& args,
                                unsigned sizeKiB, std::string& err)
{
    const std::string small = folder + "/small";
    std::filesystem::create_directory(small);
    const std::string options = "size=" + std::to_string(sizeKiB) + "k";
    // texts owns the characters that argv points to. It must be complete before the pointers are
    // taken, as a growing vector would move its strings.
    std::vector<std::string> texts = {GLEM_CLI_PATH};
    texts.insert(texts.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    const std::string errPath = folder + "/small.err";
    const pid_t child = ::fork();
    if (child == 0)
    {
        // The child gets its own mount namespace and makes all mounts in it private first, as
        // otherwise the new mount could spread to the rest of the system. The mount goes away with
        // the last process in the namespace, so nobody has to unmount it and each call starts with
        // an empty file system.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", small.c_str(), "tmpfs", 0, options.c_str()) != 0)
            ::_exit(77);
        const int out = ::open("/dev/null", O_WRONLY);
        // The error file lies outside the small file system, so the parent can read it after the
        // child has ended, and a full temporary folder does not cut it short.
        const int errors = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Statuses 120 and 121 tell a failed preparation and a failed execv from the program's
        // own. The child leaves by _exit, which does not run the exit handlers or flush the
        // buffers copied from the test process.
        if (out < 0 || errors < 0 || ::chdir(folder.c_str()) != 0 ||
            ::setenv("TMPDIR", small.c_str(), 1) != 0)
            ::_exit(120);
        ::dup2(out, 1);
        ::dup2(errors, 2);
        ::execv(argv[0], argv.data());
        ::_exit(121);
    }
    int status = 0;
    // -1 also stands for a child ended by a signal; err is then left as it was.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    err = ReadFile(errPath);
    return WEXITSTATUS(status);
}
#endif

TEST_F(SweepTest, DiskHoldsTheFilesOfTheRunningPointsOnly)
{
    if (CliIsEmulated)
        GTEST_SKIP() << NoWorkersUnderEmulation;
#ifndef __linux__
    GTEST_SKIP() << "a small file system for the temporary folder is mounted in a namespace of Linux";
#else
    struct TCase
    {
        const char* What;
        unsigned SizeKiB;
        const char* Hidden;
        int Status;
        const char* Reason; // of every row, or "" for points that finish
    };
    // A point's two sets of 15,000 samples take about 1.2 MB; twenty points together would take 24 MB.
    const TCase cases[] = {
        {"twenty points in 5 MB, two at a time", 5 * 1024, "2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2", 0, ""},
        {"no room for one point's sets", 200, "2,3", 6, "no space left on the device"},
    };
    // Two points at a time need about 2.4 MB, which fits into 5 MB only if a point's files are
    // removed before later points start. In the second case 200 KiB cannot hold even one point's
    // 1.2 MB.
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.What);
        std::string err;
        const int status =
            RunWithSmallTemporaryFolder(Folder,
                                        {"sweep", "--hidden", c.Hidden, "--train", "15000", "--check",
                                         "15000", "--max-passes", "1", "--jobs", "2", "--csv", "sweep.csv"},
                                        c.SizeKiB, err);
        if (status == 77)
            GTEST_SKIP() << "this process may not mount a file system";
        EXPECT_EQ(status, c.Status) << err;
        const std::vector<std::vector<std::string>> rows = CsvRows(ReadFile(Path("sweep.csv")));
        // At least one point's row has to be there, or the loop below would check nothing.
        ASSERT_GE(rows.size(), 2u);
        for (std::size_t row = 1; row < rows.size(); ++row)
        {
            // With a single pass allowed, a point that works ends at the pass limit.
            if (*c.Reason == '\0')
                EXPECT_EQ(rows[row][StatusColumn], "pass limit") << rows[row][ReasonColumn];
            else
                EXPECT_NE(rows[row][ReasonColumn].find(c.Reason), std::string::npos)
                    << rows[row][ReasonColumn];
        }
    }
#endif
}
} // namespace
