/*
 * Runs the commands in chains, as a user would: generate or a handwritten set feeds train, and the
 * network that comes out feeds evaluate, classify or info. Files in the test's folder carry the
 * data from one command to the next, so each chain starts with ASSERTs on the commands it builds
 * on. The tests check the recognition quality on samples kept out of training, the arithmetic of
 * the evaluation, the counting of passes and steps, and repeatable output. Exit status 0 means
 * training finished, 3 that the pass limit ended it first, and 130 that it was interrupted.
 */
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "tests/cli/CliRunner.h"

namespace
{
// The number after "key": in JSON text, or -1 when it is missing.
double JsonNumber(const std::string& json, const std::string& key)
{
    // The key goes into the expression as it stands, so it must hold no special characters, and
    // the first match in the text wins. A value of null does not match and gives -1 as well, which
    // no count or accuracy can equal.
    const std::regex pattern("\"" + key + "\": (-?[0-9.]+)");
    std::smatch match;
    if (!std::regex_search(json, match, pattern))
        return -1.0;
    return std::stod(match[1]);
}

// Splits a pattern file into two: the first count samples and the rest.
void SplitPatternFile(const std::string& text, std::size_t count, std::string& head, std::string& tail)
{
    std::vector<std::string> lines = SplitLines(text);
    // At least one sample must be left for the tail. A failed ASSERT returns from this helper
    // only, and the calling test goes on.
    ASSERT_GT(lines.size(), count + 1);
    head = std::to_string(count);
    // One line is the old count: 1501 lines split at 1000 leave 1501 - 1 - 1000 = 500 samples.
    tail = std::to_string(lines.size() - 1 - count);
    // Both parts already hold their count, so the line break goes in front of each sample and
    // neither part ends with one. The CR is cut off first because the last line of the file has
    // none and the others do.
    for (std::size_t i = 1; i < lines.size(); ++i)
        (i <= count ? head : tail) += "\r\n" + lines[i].substr(0, lines[i].find('\r'));
}

class PipelineTest : public TCliTest
{
};
} // namespace

TEST_F(PipelineTest, TrainedNetworkRecognisesAHeldOutSet)
{
    // One generate run supplies both parts, so they have the same spreads but the network is
    // tested on samples it was not trained on.
    ASSERT_EQ(Run({"generate", "1500", "--errors", "10,10,10", "-o", "all.pat"}).Status, 0);
    std::string train, heldOut;
    SplitPatternFile(ReadFile(Path("all.pat")), 1000, train, heldOut);
    WriteFile(Path("train.pat"), train);
    WriteFile(Path("held-out.pat"), heldOut);

    const TCliRun training =
        Run({"train", "train.pat", "--hidden", "8", "--max-passes", "200", "-o", "net.img"});
    EXPECT_EQ(training.Status, 0) << training.Err;
    EXPECT_TRUE(std::regex_search(training.Err, std::regex("^passes [0-9]+, steps [0-9]+, .*; finished\n$")))
        << training.Err;

    const TCliRun json = Run({"evaluate", "net.img", "held-out.pat", "--json"});
    ASSERT_EQ(json.Status, 0) << json.Err;
    EXPECT_EQ(JsonNumber(json.Out, "samples"), 500.0);
    EXPECT_EQ(JsonNumber(json.Out, "skipped"), 0.0);
    // A missing accuracy reads as -1 and fails here too.
    EXPECT_GE(JsonNumber(json.Out, "accuracy"), 0.95) << json.Out;

    const TCliRun text = Run({"evaluate", "net.img", "held-out.pat"});
    ASSERT_EQ(text.Status, 0) << text.Err;
    // The report must list class 0 as well, although generate makes samples of classes 1 to 4
    // only.
    for (const char* name : {"Нет контакта", "Фаска", "Одноточка", "Двухточка", "Заклинивание"})
        EXPECT_NE(text.Out.find(name), std::string::npos) << name;
    EXPECT_NE(text.Out.find("samples 500\n"), std::string::npos) << text.Out;
}

TEST_F(PipelineTest, EvaluationCountsEveryCellOfTheConfusionMatrix)
{
    // A network of one hidden neuron whose weights are all 0 outputs 0 everywhere: every sample is
    // recognised as class 0, the lowest of five equal distances. Labels 7 and 255 are counted apart.
    WriteFile(Path("zero.img"),
              "3\r\n+3\r\n|0\r\n|+0.000000\r\n||0.000000\r\n||0.000000\r\n|+\r\n|+0.000000\r\n"
              "||0.000000\r\n||0.000000\r\n|+\r\n|+0.000000\r\n||0.000000\r\n||0.000000\r\n|+\r\n+\r\n"
              "+1\r\n|3\r\n|+0\r\n||0\r\n||0\r\n||0\r\n||0\r\n||0\r\n|+\r\n+\r\n+6\r\n|1\r\n"
              "|+0\r\n||0\r\n||0\r\n||0\r\n|+\r\n|+0\r\n||0\r\n||0\r\n||0\r\n|+\r\n"
              "|+0\r\n||0\r\n||0\r\n||0\r\n|+\r\n|+0\r\n||0\r\n||0\r\n||0\r\n|+\r\n"
              "|+0\r\n||0\r\n||0\r\n||0\r\n|+\r\n|+0\r\n||0\r\n||0\r\n||0\r\n|+\r\n+");
    WriteFile(Path("mixed.pat"), "6\r\n0 0 0 0\r\n1 1 1 1\r\n1 1 1 1\r\n4 1 1 1\r\n7 1 1 1\r\n255 0 0 0");
    const TCliRun json = Run({"evaluate", "zero.img", "mixed.pat", "--json"});
    ASSERT_EQ(json.Status, 0) << json.Err;
    // Of the six samples 7 and 255 are skipped, which leaves 4. Only the sample of class 0 is
    // recognised correctly, so the accuracy is 1/4 and not 1/6.
    EXPECT_NE(
        json.Out.find(
            "\"samples\": 6, \"classified\": 4, \"skipped\": 2, \"correct\": 1, \"accuracy\": 0.250000"),
        std::string::npos)
        << json.Out;
    // Rows are the labels of the samples and columns the recognised classes, so everything stands
    // in the first column: 1, 2, 0, 0 and 1.
    EXPECT_NE(
        json.Out.find("\"confusion\": [[1, 0, 0, 0, 0], [2, 0, 0, 0, 0], [0, 0, 0, 0, 0], [0, 0, 0, 0, 0], "
                      "[1, 0, 0, 0, 0]]"),
        std::string::npos)
        << json.Out;
    // Class 0: precision 1/4, recall 1/1, F1 0.4; class 1 never recognised: no precision, recall 0 and
    // F1 0, the score of a class that the network misses every time.
    EXPECT_NE(
        json.Out.find("{\"class\": 0, \"name\": \"Нет контакта\", \"support\": 1, \"precision\": 0.250000, "
                      "\"recall\": 1.000000, \"f1\": 0.400000}"),
        std::string::npos)
        << json.Out;
    EXPECT_NE(json.Out.find("{\"class\": 1, \"name\": \"Фаска\", \"support\": 2, \"precision\": null, "
                            "\"recall\": 0.000000, \"f1\": 0.000000}"),
              std::string::npos)
        << json.Out;

    // Training skips the two samples outside 0 to 4 and says so.
    const TCliRun training =
        Run({"train", "mixed.pat", "--hidden", "2", "--max-passes", "1", "-o", "mixed.img"});
    // One pass is not enough to finish, so the status tells of the pass limit; the skipped samples
    // are only a warning.
    EXPECT_EQ(training.Status, 3);
    EXPECT_NE(training.Err.find(
                  "glem-cli: mixed.pat: warning: 2 samples with a class outside 0 to 4 are skipped\n"),
              std::string::npos)
        << training.Err;

    const TCliRun text = Run({"evaluate", "zero.img", "mixed.pat"});
    EXPECT_NE(text.Out.find("skipped 2 (class outside 0 to 4)\naccuracy 0.250000 (1 of 4)\n"),
              std::string::npos)
        << text.Out;
    // The line holds the label, the five counts and the name, so the match also pins the column
    // widths.
    EXPECT_NE(text.Out.find("1      2          0          0          0          0          Фаска\n"),
              std::string::npos)
        << text.Out;

    // An empty set has no accuracy to give.
    WriteFile(Path("empty.pat"), "0");
    const TCliRun empty = Run({"evaluate", "zero.img", "empty.pat", "--json"});
    EXPECT_EQ(empty.Status, 0) << empty.Err;
    // With nothing classified the accuracy would be 0 divided by 0, so it is given as null, and
    // the run still counts as a success.
    EXPECT_NE(empty.Out.find(
                  "\"samples\": 0, \"classified\": 0, \"skipped\": 0, \"correct\": 0, \"accuracy\": null"),
              std::string::npos)
        << empty.Out;
}

TEST_F(PipelineTest, TrainFromHiddenStartsWithTheWeightsOfNew)
{
    ASSERT_EQ(Run({"generate", "40", "-o", "set.pat"}).Status, 0);
    ASSERT_EQ(Run({"new", "7", "-o", "new.img"}).Status, 0);
    // With no passes allowed, train writes the network it would have started from, which makes its
    // initial weights visible to the comparison.
    const TCliRun run = Run({"train", "set.pat", "--hidden", "7", "--max-passes", "0", "-o", "start.img"});
    EXPECT_EQ(run.Status, 3) << run.Err;
    EXPECT_NE(run.Err.find("passes 0, steps 0,"), std::string::npos) << run.Err;
    EXPECT_EQ(ReadFile(Path("start.img")), ReadFile(Path("new.img")));

    // One pass of a new network of 7 makes all 40 steps: 42 warm-up steps are not over yet.
    const TCliRun onePass = Run({"train", "set.pat", "--hidden", "7", "--max-passes", "1", "-o", "one.img"});
    EXPECT_EQ(onePass.Status, 3) << onePass.Err;
    EXPECT_NE(onePass.Err.find("passes 1, steps 40,"), std::string::npos) << onePass.Err;
    // Shows that the 40 steps did change the weights; the step count alone would not.
    EXPECT_NE(ReadFile(Path("one.img")), ReadFile(Path("new.img")));
}

TEST_F(PipelineTest, NetworkFromAFileCountsAsTrainedUnlessMinStepsIsGiven)
{
    ASSERT_EQ(Run({"generate", "40", "-o", "set.pat"}).Status, 0);
    ASSERT_EQ(Run({"new", "7", "-o", "new.img"}).Status, 0);

    // Without --min-steps there is no warm-up: one pass goes by without a step, the run finishes
    // with status 0, and the network is written back byte for byte.
    const TCliRun trained = Run({"train", "set.pat", "--net", "new.img", "-o", "same.img"});
    EXPECT_EQ(trained.Status, 0) << trained.Err;
    EXPECT_NE(trained.Err.find("passes 1, steps 0,"), std::string::npos) << trained.Err;
    EXPECT_EQ(ReadFile(Path("same.img")), ReadFile(Path("new.img")));

    // Two passes over 40 samples make 80 steps, fewer than the 100 asked for, so the pass limit
    // ends the run with status 3.
    const TCliRun warmed = Run({"train", "set.pat", "--net", "new.img", "--min-steps", "100", "--max-passes",
                                "2", "-o", "more.img"});
    EXPECT_EQ(warmed.Status, 3) << warmed.Err;
    EXPECT_NE(warmed.Err.find("passes 2, steps 80,"), std::string::npos) << warmed.Err;
}

TEST_F(PipelineTest, SameCommandSameFile)
{
    struct TCase
    {
        std::vector<std::string> First, Second; // two commands writing a.* and b.* that must agree
    };
    WriteFile(Path("spreads.cfg"), "+Fx Mistake 10\r\n+Fz Mistake 5\r\n+My Mistake 0");
    // The second pair gives the same spreads once on the command line and once in a settings file,
    // so it also checks that both are read alike.
    const TCase cases[] = {
        {{"generate", "300", "--errors", "10,5,0", "-o", "a.pat"},
         {"generate", "300", "--errors", "10,5,0", "-o", "b.pat"}},
        {{"generate", "300", "--errors", "10,5,0", "-o", "a.pat"},
         {"generate", "300", "--config", "spreads.cfg", "-o", "b.pat"}},
        {{"new", "12", "-o", "a.img"}, {"new", "12", "-o", "b.img"}},
    };
    for (const TCase& c : cases)
    {
        // Joins the command with its third and fourth arguments, which tells the two generate
        // cases apart; each Second needs at least four arguments for this.
        SCOPED_TRACE(c.Second[0] + " " + c.Second[2] + " " + c.Second[3]);
        ASSERT_EQ(Run(c.First).Status, 0);
        ASSERT_EQ(Run(c.Second).Status, 0);
        const std::string a = ReadFile(Path(c.First.back())), b = ReadFile(Path(c.Second.back()));
        EXPECT_EQ(a, b);
        // Looks at the first line end only, and accepts a file of a single line, which has none.
        EXPECT_EQ(a.find("\n", 0) == std::string::npos || a[a.find('\n') - 1] == '\r', true)
            << "lines end in CR LF";
        EXPECT_NE(a.back(), '\n') << "no line end after the last line";
    }
}

TEST_F(PipelineTest, GeneratedSetHasTheRequestedShape)
{
    ASSERT_EQ(Run({"generate", "3", "-o", "three.pat"}).Status, 0);
    const std::string text = ReadFile(Path("three.pat"));
    const std::vector<std::string> lines = SplitLines(text);
    // The count and three samples. The lines keep their CR, which is why the first one is compared
    // with "3\r"; sscanf below is not disturbed by it.
    ASSERT_EQ(lines.size(), 4u) << text;
    EXPECT_EQ(lines[0], "3\r");
    for (std::size_t i = 1; i < lines.size(); ++i)
    {
        unsigned label = 0;
        float fx = 0, fz = 0, my = 0;
        EXPECT_EQ(std::sscanf(lines[i].c_str(), "%u %f %f %f", &label, &fx, &fz, &my), 4) << lines[i];
        EXPECT_GE(label, 1u);
        EXPECT_LE(label, 4u);
    }
    ASSERT_EQ(Run({"generate", "0", "-o", "empty.pat"}).Status, 0);
    EXPECT_EQ(ReadFile(Path("empty.pat")), "0");
}

TEST_F(PipelineTest, ClassifyNamesTheClassOfAReading)
{
    ASSERT_EQ(Run({"generate", "600", "--errors", "4,4,4", "-o", "set.pat"}).Status, 0);
    ASSERT_EQ(Run({"train", "set.pat", "--hidden", "8", "--max-passes", "200", "-o", "net.img"}).Status, 0);
    struct TCase
    {
        // Passed to classify as text in the order fx, fz, my; "1.0", "1" and "+1" are all accepted
        // ways to write the same number.
        std::vector<std::string> Reading;
        const char* Output;
    };
    // The scaled nominal readings of chamfer, one-point, two-point and jamming contact.
    const TCase cases[] = {
        {{"0.6666667", "0.08000001", "0.12"}, "1 Фаска\n"},
        {{"1.0", "0.53333336", "0.05"}, "2 Одноточка\n"},
        {{"0.22222222", "-0.4", "-0.08"}, "3 Двухточка\n"},
        {{"0.5555556", "1", "+1"}, "4 Заклинивание\n"},
    };
    for (const TCase& c : cases)
    {
        std::vector<std::string> args = {"classify", "net.img"};
        args.insert(args.end(), c.Reading.begin(), c.Reading.end());
        const TCliRun run = Run(args);
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Out, c.Output);
    }
}

TEST_F(PipelineTest, InfoDescribesEachKindOfFile)
{
    ASSERT_EQ(Run({"generate", "20", "-o", "set.pat"}).Status, 0);
    ASSERT_EQ(Run({"new", "4", "-o", "net.img"}).Status, 0);
    WriteFile(Path("spreads.cfg"), "+Fx Mistake 10\r\n+Fz Mistake 5\r\n+My Mistake 0");
    // Three copies whose names have no ending, so info has to tell the kind from the content
    // alone.
    WriteFile(Path("by-content-net"), ReadFile(Path("net.img")));
    WriteFile(Path("by-content-set"), ReadFile(Path("set.pat")));
    WriteFile(Path("by-content-cfg"), ReadFile(Path("spreads.cfg")));
    WriteFile(Path("mixed.pat"), "3\r\n2 0 0 0\r\n7 1 1 1\r\n255 0 0 0");
    struct TCase
    {
        const char* File;
        const char* Expected; // a regular expression for the whole output
    };
    // The 36 weights are 3 * 4 + 4 * 6, the connections between the neighbouring layers. In
    // mixed.pat one sample has class 2, and the labels 7 and 255 are counted together as "other
    // 2".
    const TCase cases[] = {
        {"net.img", "kind network\nlayers 3\nneurons 3 4 6\nweights 36\nrecogniser usable\n"},
        {"by-content-net", "kind network\nlayers 3\nneurons 3 4 6\nweights 36\nrecogniser usable\n"},
        {"set.pat",
         "kind pattern\nsamples 20\nclass 0 0 Нет контакта\nclass 1 [0-9]+ Фаска\n(class [2-4] [0-9]+ "
         "[^\n]+\n){3}other 0\n"},
        {"by-content-set", "kind pattern\nsamples 20\n(.|\n)*other 0\n"},
        {"mixed.pat",
         "kind pattern\nsamples 3\nclass 0 0 [^\n]+\nclass 1 0 [^\n]+\nclass 2 1 [^\n]+\nclass 3 0 [^\n]+\n"
         "class 4 0 [^\n]+\nother 2\n"},
        {"spreads.cfg", "kind settings\nfx 10\nfz 5\nmy 0\n"},
        {"by-content-cfg", "kind settings\nfx 10\nfz 5\nmy 0\n"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.File);
        const TCliRun run = Run({"info", c.File});
        EXPECT_EQ(run.Status, 0) << run.Err;
        // regex_match has to cover the whole output, so an extra or missing line fails. A dot does
        // not match a line break here, hence "(.|\n)*" in the looser pattern.
        EXPECT_TRUE(std::regex_match(run.Out, std::regex(c.Expected))) << run.Out;
    }
}

TEST_F(PipelineTest, InterruptedTrainingSavesTheNetwork)
{
    if (!CliTakesStopRequests)
        GTEST_SKIP() << NoStopRequestsHere;
    ASSERT_EQ(Run({"generate", "200", "-o", "set.pat"}).Status, 0);
    // Two thousand million warm-up steps: only the interruption ends this run.
    const TCliRun run =
        Run({"train", "set.pat", "--hidden", "20", "--min-steps", "2000000000", "-o", "net.img"}, 1.0);
    // 130 is 128 plus 2, the number of SIGINT, as shells report a program ended by Ctrl+C. The
    // status stays 130 although the network is saved.
    EXPECT_EQ(run.Status, 130) << run.Err;
    EXPECT_NE(run.Err.find("; interrupted\n"), std::string::npos) << run.Err;
    // info must be able to read the file, so the interruption may not leave a network that is cut
    // short.
    const TCliRun info = Run({"info", "net.img"});
    EXPECT_EQ(info.Status, 0) << info.Err;
    EXPECT_NE(info.Out.find("neurons 3 20 6\n"), std::string::npos) << info.Out;
}
