#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/AddressSpaceLimit.h"
#include "tests/cli/CliRunner.h"

namespace
{
class TrainingTest : public TCliTest
{
  protected:
    // The names of the files in the test's folder, sorted.
    std::vector<std::string> FolderNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // A network file whose every weight is 3e38, made from the network of 'new 3'.
    void WriteHugeWeights(const std::string& name) const
    {
        ASSERT_EQ(Run({"new", "3", "-o", "start.img"}).Status, 0);
        const std::vector<std::string> lines = SplitLines(ReadFile(Path("start.img")));
        std::string text;
        int valuesOfNeuron = 0;
        for (std::string line : lines)
        {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.rfind("|+", 0) == 0 && line != "|+")
                valuesOfNeuron = 0;
            // After a neuron's sum come its output and error term, then its weights.
            else if (line.rfind("||", 0) == 0 && ++valuesOfNeuron > 2)
                line = "||300000000000000000000000000000000000000.000000";
            text += text.empty() ? line : "\r\n" + line;
        }
        WriteFile(Path(name), text);
        std::filesystem::remove(Path("start.img"));
    }
};

// A run that overflows: the set, how the network comes about, and the file that the network from
// before the diverging pass must equal byte for byte.
struct TDivergenceCase
{
    const char* Name;
    const char* Set;
    std::vector<std::string> Network;
    std::vector<std::string> MakeExpected; // the command that writes expected.img
};

TEST_F(TrainingTest, DivergingTrainingSavesTheLastUsableNetwork)
{
    WriteHugeWeights("huge.img");
    WriteFile(Path("good.pat"), "3\r\n1 0.5 0.1 0.1\r\n2 0.9 0.5 0.05\r\n3 0.2 -0.4 -0.08");
    const TDivergenceCase cases[] = {
        {"a reading of 1e38", "1\r\n1 1e38 1e38 1e38", {"--hidden", "3"}, {"new", "3", "-o", "expected.img"}},
        {"weights of 3e38",
         "3\r\n1 0.5 0.1 0.1\r\n2 0.9 0.5 0.05\r\n3 0.2 -0.4 -0.08",
         {"--net", "huge.img", "--min-steps", "100"},
         {"train", "good.pat", "--net", "huge.img", "--max-passes", "0", "-o", "expected.img"}},
    };
    for (const TDivergenceCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        WriteFile(Path("h.pat"), c.Set);
        std::vector<std::string> args = {"train", "h.pat", "-o", "h.img"};
        args.insert(args.end(), c.Network.begin(), c.Network.end());
        const TCliRun run = Run(args);
        EXPECT_EQ(run.Status, 4) << run.Err;
        EXPECT_TRUE(std::regex_search(
            run.Err,
            std::regex("^glem-cli: train: training diverged at pass 1, step 1: a value became infinite "
                       "or not a number; the network as it was before that pass is saved\n")))
            << run.Err;
        EXPECT_NE(run.Err.find("; diverged\n"), std::string::npos) << run.Err;
        EXPECT_EQ(Run({"info", "h.img"}).Status, 0) << "the saved network is readable";
        const TCliRun expected = Run(c.MakeExpected);
        EXPECT_TRUE(expected.Status == 0 || expected.Status == 3) << expected.Err;
        EXPECT_EQ(ReadFile(Path("h.img")), ReadFile(Path("expected.img")));
    }
}

// Training of a generated set with many neurons, and its size. A pass looks at a stop request every 256
// samples and every sample of a generated set makes a step, so with one sample past a multiple of 256 only
// a request that comes during a pass's last step is seen between passes rather than within one. A pass
// lasts about a second here: on a faster or quieter machine the request may come in a later pass.
const std::vector<std::string> LongPass = {"train", "long.pat", "--hidden", "20000", "-o", "net.img"};
constexpr long LongSetSamples = 78 * 256 + 1;

TEST_F(TrainingTest, CtrlCStopsWithinAPassAndSaves)
{
    if (!CliTakesStopRequests)
        GTEST_SKIP() << NoStopRequestsHere;
    ASSERT_EQ(Run({"generate", std::to_string(LongSetSamples), "-o", "long.pat"}).Status, 0);
    const TCliRun run = RunCliWithSignals(Folder, LongPass, {{1.0, SIGINT}});
    EXPECT_EQ(run.Status, 130) << run.Err;
    const std::vector<std::string> lines = SplitLines(run.Err);
    ASSERT_EQ(lines.size(), 2u) << run.Err;
    EXPECT_EQ(lines[0],
              "glem-cli: stopping after this step and saving; press Ctrl-C again to quit without saving");
    // The interrupted pass counts among the passes; its steps stop at a multiple of 256, short of its end.
    std::smatch counts;
    ASSERT_TRUE(
        std::regex_search(lines[1], counts, std::regex("^passes ([0-9]+), steps ([0-9]+),.*; interrupted$")))
        << lines[1];
    const long passes = std::stol(counts[1]);
    ASSERT_GE(passes, 1);
    const long inLastPass = std::stol(counts[2]) - (passes - 1) * LongSetSamples;
    EXPECT_GT(inLastPass, 0) << lines[1];
    EXPECT_LT(inLastPass, LongSetSamples) << lines[1];
    EXPECT_EQ(inLastPass % 256, 0) << lines[1];
    const TCliRun info = Run({"info", "net.img"});
    EXPECT_EQ(info.Status, 0) << info.Err;
    EXPECT_NE(info.Out.find("neurons 3 20000 6\n"), std::string::npos) << info.Out;
}

TEST_F(TrainingTest, SecondRequestQuitsAtOnceWithoutSaving)
{
    if (!CliTakesStopRequests)
        GTEST_SKIP() << NoStopRequestsHere;
    ASSERT_EQ(Run({"generate", std::to_string(LongSetSamples), "-o", "long.pat"}).Status, 0);
    // The second request follows the first as soon as the program has answered it. At a fixed time after
    // the first, a fast machine may have ended the step and saved the network before it came; two
    // requests sent back to back may be taken as one.
    const char* answered = "stopping after this step";
    const struct
    {
        const char* Name;
        std::vector<TTimedSignal> Signals;
    } cases[] = {
        {"Ctrl-C twice", {{1.0, SIGINT}, {1.0, SIGINT, nullptr, answered}}},
        {"a termination request after Ctrl-C", {{1.0, SIGINT}, {1.0, SIGTERM, nullptr, answered}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        const TCliRun run = RunCliWithSignals(Folder, LongPass, c.Signals);
        EXPECT_EQ(run.Status, 130) << run.Err;
        EXPECT_EQ(
            run.Err,
            "glem-cli: stopping after this step and saving; press Ctrl-C again to quit without saving\n");
        EXPECT_EQ(FolderNames(), std::vector<std::string>{"long.pat"}) << "no network and no temporary file";
    }
}
} // namespace

namespace
{
// A command that asks for more memory than its process may have, and the refusal it must give.
struct TLowMemoryCase
{
    std::vector<std::string> Args;
    const char* Message;
};

TEST_F(TrainingTest, LowMemoryIsRefusedWithItsReason)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit leaves the program";
#endif
    if (!AddressSpaceLimitsHold())
        GTEST_SKIP() << "this system does not hold a process to an address-space limit";
    WriteFile(Path("small.pat"), "2\r\n1 0.5 0.1 0.1\r\n2 0.9 0.5 0.05");
    // Room for the program and small work, far less than any of the cases needs.
    constexpr std::uint64_t limit = 60u << 20;
    const TLowMemoryCase cases[] = {
        {{"generate", "4000000", "-o", "big.pat"},
         "glem-cli: N 4000000: not enough memory for 4,000,000 samples\n"},
        {{"new", "1000000", "-o", "big.img"},
         "glem-cli: HIDDEN 1000000: not enough memory for the network\n"},
        {{"train", "small.pat", "--hidden", "1000000", "-o", "big.img"},
         "glem-cli: HIDDEN 1000000: not enough memory for the network\n"},
    };
    for (const TLowMemoryCase& c : cases)
    {
        SCOPED_TRACE(c.Args[0]);
        const TCliRun run = RunCliWithMemoryLimit(Folder, c.Args, limit);
        EXPECT_EQ(run.Status, 5) << run.Err;
        EXPECT_EQ(run.Err, c.Message);
        EXPECT_EQ(FolderNames(), std::vector<std::string>{"small.pat"}) << "nothing written";
    }
}

TEST_F(TrainingTest, SaveEndedBySignalLeavesNoTemporaryFile)
{
    ASSERT_EQ(Run({"generate", "300000", "-o", "reference.pat"}).Status, 0);
    const std::string reference = ReadFile(Path("reference.pat"));
    std::vector<int> kinds = {SIGKILL};
    if (CliTakesStopRequests)
        kinds.insert(kinds.end(), {SIGINT, SIGTERM});
    // Signals from the start of the work to past the end of the save, in both of their kinds.
    for (const int signal : kinds)
        for (int step = 0; step < 8; ++step)
        {
            const double after = 0.02 + 0.06 * step;
            SCOPED_TRACE(std::to_string(signal) + " after " + std::to_string(after) + " s");
            const TCliRun run =
                RunCliWithSignals(Folder, {"generate", "300000", "-o", "set.pat"}, {{after, signal}});
            std::vector<std::string> names = FolderNames();
            // A save killed before its rename leaves its temporary under a short name beside the target:
            // on Windows, which has no unnamed files, at any time before it; elsewhere only in the instant
            // between naming the unnamed file and renaming it. The next save into the folder removes it.
            if (signal == SIGKILL)
            {
                std::erase_if(names, [](const std::string& name) {
                    return name.starts_with(".glem-") && name.ends_with(".tmp");
                });
            }
            if (FileExists(Path("set.pat")))
            {
                EXPECT_EQ(names, (std::vector<std::string>{"reference.pat", "set.pat"}));
                EXPECT_TRUE(ReadFile(Path("set.pat")) == reference) << "a whole file or none";
                std::filesystem::remove(Path("set.pat"));
            }
            else
            {
                EXPECT_EQ(names, std::vector<std::string>{"reference.pat"});
                // 130 once the program catches the request, the signal's own status before that.
                EXPECT_TRUE(run.Status == 128 + signal || (signal != SIGKILL && run.Status == 130))
                    << run.Status << " " << run.Err;
            }
        }
    // The next save into the folder removes whatever temporary a killed save left.
    ASSERT_EQ(Run({"generate", "3", "-o", "small.pat"}).Status, 0);
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"reference.pat", "small.pat"}));
}
} // namespace
