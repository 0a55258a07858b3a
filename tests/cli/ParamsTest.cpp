/*
 * Checks the training parameters of glem-cli (activation, learning rate, momentum, gain and
 * tolerance) and its lists of hidden sizes, by running commands and comparing their exit status,
 * messages and files. Several tests set two routes to one result side by side: stated against
 * implied start-up values, training's own report against evaluate, and a sweep against the single
 * commands it stands for. These comparisons rely on generate, new and train being repeatable.
 * Status 2 marks refused arguments, 3 a training that ended without meeting its tolerance, and 4
 * one that diverged.
 */
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "tests/cli/CliRunner.h"

namespace
{
class ParamsTest : public TCliTest
{
  protected:
    // The parameters are what is wrong in the refusal cases, so the pattern file they name has to
    // be a valid one.
    void SetUp() override
    {
        WriteFile(Path("good.pat"), "3\r\n1 0.5 0.1 0.1\r\n2 0.9 0.5 0.05\r\n3 0.2 -0.4 -0.08");
    }
};

struct TParamRefusal
{
    // Exactly an option and its value, because the sweep half of the test uses Args[0] and Args[1]
    // to build its own list.
    std::vector<std::string> Args; // after "train good.pat --hidden 3 -o x.img"
    // Matched as a part of the error text. Later cases for an option give just the option and the
    // quoted value.
    const char* Message;
};

// Each bad value is tried twice: alone with train, then as the second entry of a list given to
// sweep.
TEST_F(ParamsTest, BadParametersAreRefusedWithTheirReason)
{
    const TParamRefusal cases[] = {
        {{"--activation", "relu"}, "--activation 'relu': must be logistic, tanh, step or clamp"},
        {{"--activation", "Tanh"}, "--activation 'Tanh'"},
        {{"--learning-rate", "-0.5"}, "--learning-rate '-0.5': must be a number of 0 or more"},
        {{"--learning-rate", "fast"}, "--learning-rate 'fast'"},
        {{"--learning-rate", "inf"}, "--learning-rate 'inf'"},
        {{"--learning-rate", "0,1"}, "--learning-rate '0,1'"},
        {{"--momentum", "1"}, "--momentum '1': must be a number from 0 up to, but not including, 1"},
        {{"--momentum", "-0.1"}, "--momentum '-0.1'"},
        {{"--gain", "0"}, "--gain '0': must be a number above 0"},
        {{"--gain", "nan"}, "--gain 'nan'"},
        {{"--tolerance", "-1e-6"}, "--tolerance '-1e-6': must be a number of 0 or more"},
    };
    for (const TParamRefusal& c : cases)
    {
        std::vector<std::string> args = {"train", "good.pat", "--hidden", "3", "-o", "x.img"};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        const TCliRun run = Run(args);
        SCOPED_TRACE(c.Message);
        EXPECT_EQ(run.Status, 2) << run.Err;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
        // The refusal has to come before the output is created.
        EXPECT_FALSE(FileExists(Path("x.img")));
        // sweep refuses the same value in a list before any point starts; a comma parts its values.
        if (c.Args[1].find(',') != std::string::npos)
            continue;
        std::vector<std::string> sweep = {"sweep", "--hidden",     "2", "--train", "10", "--check",
                                          "0",     "--max-passes", "1"};
        // 0.5 is in range for each of the four numeric options, so there the refusal must come
        // from the second value. For --gain 0 the list is "0.5,0", and the message quotes the
        // whole list, not the entry at fault.
        sweep.insert(sweep.end(), {c.Args[0], "0.5," + c.Args[1]});
        const TCliRun swept = Run(sweep);
        EXPECT_EQ(swept.Status, 2) << swept.Err;
        EXPECT_NE(swept.Err.find(c.Args[0] + " '0.5," + c.Args[1] + "'"), std::string::npos) << swept.Err;
    }
}

TEST_F(ParamsTest, StartUpValuesGiveTheBytesOfACommandWithoutThem)
{
    ASSERT_EQ(Run({"generate", "200", "--errors", "10,10,10", "-o", "t.pat"}).Status, 0);
    const std::vector<std::string> plain = {"train", "t.pat", "--hidden", "5", "--max-passes", "15"};
    // Puts the extra options between the common arguments and the output name, so that runs differ
    // in nothing but those options and the file they write.
    auto withArgs = [&](std::vector<std::string> extra, const std::string& output) {
        std::vector<std::string> args = plain;
        args.insert(args.end(), extra.begin(), extra.end());
        args.insert(args.end(), {"-o", output});
        return Run(args);
    };
    // With a cap of 15 passes training stops before it meets the tolerance, which gives status 3
    // and still writes the network.
    ASSERT_EQ(withArgs({}, "plain.img").Status, 3);
    // These are the values used when the options are left out. If a default changes in the
    // program, this list must follow, as must the row checks in the sweep test below.
    ASSERT_EQ(withArgs({"--activation", "tanh", "--learning-rate", "0.01", "--momentum", "0", "--gain", "2",
                        "--tolerance", "0.0001"},
                       "given.img")
                  .Status,
              3);
    EXPECT_EQ(ReadFile(Path("given.img")), ReadFile(Path("plain.img")));
    // Each parameter changes what training gives.
    const std::vector<std::vector<std::string>> changes = {{"--activation", "clamp"},
                                                           {"--learning-rate", "0.05"},
                                                           {"--momentum", "0.5"},
                                                           {"--activation", "logistic", "--gain", "3"}};
    for (const auto& change : changes)
    {
        SCOPED_TRACE(change[1]);
        const TCliRun run = withArgs(change, "changed.img");
        // A changed parameter may let training meet its tolerance within the 15 passes or not, so
        // both endings are fine.
        EXPECT_TRUE(run.Status == 0 || run.Status == 3) << run.Err;
        EXPECT_NE(ReadFile(Path("changed.img")), ReadFile(Path("plain.img")));
    }
    // A tolerance so wide that the first stop test succeeds ends training after the warm-up.
    const TCliRun wide = withArgs({"--tolerance", "1000"}, "wide.img");
    EXPECT_EQ(wide.Status, 0) << wide.Err;
    EXPECT_NE(wide.Err.find("passes 1, steps 30,"), std::string::npos) << wide.Err;
}

TEST_F(ParamsTest, ARateThatDivergesKeepsTheLastGoodNetwork)
{
    // The pattern set is valid and ordinary, so the divergence comes from the huge learning rate
    // alone.
    ASSERT_EQ(Run({"generate", "200", "--errors", "10,10,10", "-o", "t.pat"}).Status, 0);
    const TCliRun run = Run({"train", "t.pat", "--hidden", "5", "--activation", "clamp", "--learning-rate",
                             "1e30", "--max-passes", "100", "-o", "d.img"});
    EXPECT_EQ(run.Status, 4) << run.Err;
    EXPECT_NE(run.Err.find("training diverged at pass 1"), std::string::npos) << run.Err;
    // The pass that diverged is undone: the file holds the new network as it was built.
    ASSERT_EQ(Run({"new", "5", "-o", "start.img"}).Status, 0);
    EXPECT_EQ(ReadFile(Path("d.img")), ReadFile(Path("start.img")));
}

// The network file does not hold the activation: evaluate, classify and map take the one it was
// trained with, and then give what training itself saw.
TEST_F(ParamsTest, CommandsComputeWithTheGivenActivation)
{
    ASSERT_EQ(Run({"generate", "300", "--errors", "10,10,10", "-o", "t.pat"}).Status, 0);
    const TCliRun train = Run(
        {"train", "t.pat", "--hidden", "5", "--activation", "clamp", "--max-passes", "30", "-o", "net.img"});
    ASSERT_TRUE(train.Status == 0 || train.Status == 3) << train.Err;
    std::smatch recognised;
    // The accuracy is taken from training's closing message as text, to be compared with what
    // evaluate finds afterwards.
    ASSERT_TRUE(std::regex_search(train.Err, recognised, std::regex("recognised ([0-9.]+)%"))) << train.Err;
    const nlohmann::json clamp =
        nlohmann::json::parse(Run({"evaluate", "net.img", "t.pat", "--json", "--activation", "clamp"}).Out);
    // Leaving --activation out means tanh, which is the wrong function for this network.
    const nlohmann::json tanh = nlohmann::json::parse(Run({"evaluate", "net.img", "t.pat", "--json"}).Out);
    char share[32];
    // Training prints a percentage with two decimals while the JSON holds a fraction, so 0.87654
    // has to become "87.65" before the texts can match.
    std::snprintf(share, sizeof share, "%.2f", 100.0 * clamp["accuracy"].get<double>());
    EXPECT_EQ(std::string(share), recognised[1].str());
    EXPECT_NE(clamp["accuracy"], tanh["accuracy"]) << "this network answers otherwise under tanh";

    ASSERT_EQ(Run({"map", "net.img", "--size", "16", "--activation", "clamp", "-o", "clamp.csv"}).Status, 0);
    ASSERT_EQ(Run({"map", "net.img", "--size", "16", "-o", "tanh.csv"}).Status, 0);
    // The same network sampled on the same grid must give another table once the activation
    // differs.
    EXPECT_NE(ReadFile(Path("clamp.csv")), ReadFile(Path("tanh.csv")));
    EXPECT_EQ(Run({"classify", "net.img", "0.5", "0.5", "0", "--activation", "step"}).Status, 0);
    // The three commands need different arguments before the bad gain: a pattern file, three
    // numbers, or an output name. With them in place, the gain is what gets refused.
    for (const char* command : {"evaluate", "classify", "map"})
    {
        std::vector<std::string> args = {command, "net.img"};
        if (std::string(command) == "evaluate")
            args.push_back("t.pat");
        else if (std::string(command) == "classify")
            args.insert(args.end(), {"0", "0", "0"});
        else
            args.insert(args.end(), {"-o", "x.csv"});
        args.insert(args.end(), {"--gain", "-1"});
        const TCliRun run = Run(args);
        EXPECT_EQ(run.Status, 2) << command;
        EXPECT_NE(run.Err.find("--gain '-1': must be a number above 0"), std::string::npos) << run.Err;
    }
}

TEST_F(ParamsTest, ListsOfHiddenSizesBuildDeeperNetworks)
{
    ASSERT_EQ(Run({"new", "8,8", "-o", "deep.img"}).Status, 0);
    const TCliRun info = Run({"info", "deep.img"});
    // The list fills the middle of the shape: 3 inputs, two hidden layers of 8, then 6 outputs.
    EXPECT_NE(info.Out.find("neurons 3 8 8 6"), std::string::npos) << info.Out;
    ASSERT_EQ(Run({"new", "8", "-o", "one.img"}).Status, 0);
    ASSERT_EQ(Run({"new", " 8 ", "-o", "blank.img"}).Status, 2) << "a single size stays a plain number";

    ASSERT_EQ(Run({"generate", "200", "--errors", "10,10,10", "-o", "t.pat"}).Status, 0);
    // Unequal sizes would reveal layers that were stored in the wrong order.
    const TCliRun train = Run({"train", "t.pat", "--hidden", "6,4,3", "--max-passes", "30", "-o", "net.img"});
    EXPECT_TRUE(train.Status == 0 || train.Status == 3) << train.Err;
    EXPECT_NE(Run({"info", "net.img"}).Out.find("neurons 3 6 4 3 6"), std::string::npos);
    // The commands that read a network must cope with several hidden layers too, not just the ones
    // that build it.
    const TCliRun evaluate = Run({"evaluate", "net.img", "t.pat", "--json"});
    EXPECT_EQ(evaluate.Status, 0) << evaluate.Err;
    EXPECT_EQ(Run({"classify", "net.img", "0.5", "0.5", "0"}).Status, 0);
    EXPECT_EQ(Run({"map", "net.img", "--size", "8", "-o", "map.csv"}).Status, 0);

    // Covers an empty entry, a zero size, too many weights and too many layers. In the third case
    // each size is allowed by itself, but the two layers alone would need 10^12 weights between
    // them.
    const std::pair<const char*, const char*> refused[] = {
        {"8,,8", "must be hidden-layer sizes from 1 to 1000000 separated by commas"},
        {"8,0", "HIDDEN '8,0'"},
        {"1000000,1000000", "more than 9000000 weights"},
        {"1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1", "more than 16 hidden layers"},
    };
    for (const auto& [hidden, message] : refused)
    {
        const TCliRun run = Run({"new", hidden, "-o", "x.img"});
        EXPECT_EQ(run.Status, 2) << hidden;
        EXPECT_NE(run.Err.find(message), std::string::npos) << run.Err;
        EXPECT_FALSE(FileExists(Path("x.img")));
    }
}

// The fields of a CSV text whose fields hold no quotes, row by row.
std::vector<std::vector<std::string>> PlainCsvRows(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : SplitLines(text))
    {
        // Skipping empty lines also protects the size() - 1 below, which would wrap around for a
        // length of zero.
        if (line.empty())
            continue;
        // A row starts with one empty field and each comma opens another, so "a,,b" gives three
        // fields with the middle one empty.
        std::vector<std::string> row(1);
        // The last character is dropped unseen, which suits lines that still end in a carriage
        // return after splitting. A line without one would lose the end of its last field.
        for (const char c : line.substr(0, line.size() - 1))
            if (c == ',')
                row.emplace_back();
            else
                row.back().push_back(c);
        rows.push_back(row);
    }
    return rows;
}

TEST_F(ParamsTest, SweepOverRatesGivesTheNumbersOfTheSeparateCommands)
{
    if (CliIsEmulated)
        GTEST_SKIP() << NoWorkersUnderEmulation;
    const TCliRun sweep =
        Run({"sweep", "--hidden", "4", "--train", "200", "--check", "100", "--max-passes", "25",
             "--learning-rate", "0.003,0.05", "--csv", "sweep.csv", "--json", "sweep.json"});
    ASSERT_EQ(sweep.Status, 0) << sweep.Err;
    EXPECT_NE(sweep.Out.find("activation  rate"), std::string::npos) << sweep.Out;
    const std::vector<std::vector<std::string>> rows = PlainCsvRows(ReadFile(Path("sweep.csv")));
    // One header row and one row for each of the two rates.
    ASSERT_EQ(rows.size(), 3u);
    const std::vector<std::string> header(rows[0].begin(), rows[0].begin() + 10);
    EXPECT_EQ(header, (std::vector<std::string>{"hidden", "fx_spread", "fz_spread", "my_spread", "activation",
                                                "learning_rate", "momentum", "gain", "tolerance", "passes"}));
    const nlohmann::json json = nlohmann::json::parse(ReadFile(Path("sweep.json")));
    ASSERT_EQ(json["points"].size(), 2u);

    // These two commands rebuild the data the sweep made for itself: 200 training patterns from
    // the default seed and 100 check patterns from seed 2.
    ASSERT_EQ(Run({"generate", "200", "-o", "train.pat"}).Status, 0);
    ASSERT_EQ(Run({"generate", "100", "--seed", "2", "-o", "check.pat"}).Status, 0);
    const char* rates[] = {"0.003", "0.05"};
    std::vector<std::string> trainAccuracies;
    for (std::size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(rates[i]);
        // Row 0 is the header, so point i stands in row i + 1, while the JSON array starts at the
        // first point.
        const std::vector<std::string>& row = rows[1 + i];
        // Stops here on a short row, since the checks below index into it.
        ASSERT_EQ(row.size(), 21u);
        // Parameters that were not swept are still written out, with their start-up values.
        EXPECT_EQ(row[4], "tanh");
        EXPECT_EQ(row[5], rates[i]);
        EXPECT_EQ(row[6], "0");
        EXPECT_EQ(row[7], "2");
        EXPECT_EQ(row[8], "0.0001");
        const nlohmann::json& point = json["points"][i];
        EXPECT_EQ(point["activation"], "tanh");
        EXPECT_EQ(point["learning_rate"].get<double>(), std::stod(rates[i]));

        const TCliRun train = Run({"train", "train.pat", "--hidden", "4", "--max-passes", "25",
                                   "--learning-rate", rates[i], "-o", "net.img"});
        ASSERT_TRUE(train.Status == 0 || train.Status == 3) << train.Err;
        // Fields 9 and 10 are the passes and steps of the point, which must equal those the
        // separate training reports.
        EXPECT_NE(train.Err.find("passes " + row[9] + ", steps " + row[10] + ","), std::string::npos)
            << train.Err;
        const nlohmann::json trainEval =
            nlohmann::json::parse(Run({"evaluate", "net.img", "train.pat", "--json"}).Out);
        const nlohmann::json checkEval =
            nlohmann::json::parse(Run({"evaluate", "net.img", "check.pat", "--json"}).Out);
        // Field 12 is the accuracy on the training set and field 13 the one on the check set, so
        // each is compared with its own evaluation.
        EXPECT_DOUBLE_EQ(std::stod(row[12]), trainEval["accuracy"].get<double>());
        EXPECT_DOUBLE_EQ(std::stod(row[13]), checkEval["accuracy"].get<double>());
        EXPECT_EQ(point["steps"], std::stoull(row[10]));
        // The steps are joined to the accuracy so that two rates which happen to reach the same
        // accuracy can still be told apart.
        trainAccuracies.push_back(row[12] + "/" + row[10]);
    }
    EXPECT_NE(trainAccuracies[0], trainAccuracies[1]) << "the two rates train differently";
}

TEST_F(ParamsTest, SweepRefusesAGridBeyondItsPointsBeforeBuildingIt)
{
    std::string rates = "0.1";
    for (int i = 1; i < 200; ++i)
        rates += ",0.1";
    // Each value takes four characters with its comma, so the first 4 * 60 - 1 = 239 characters
    // hold 60 values and no trailing comma. The grid is 200 * 60 * 200 = 2400000 points. Repeated
    // values count in full, or these lists would shrink to a single point. As nothing gets
    // started, the test needs no skip under emulation.
    const TCliRun sweep = Run({"sweep", "--hidden", "2", "--train", "10", "--check", "0", "--learning-rate",
                               rates, "--momentum", rates.substr(0, 4 * 60 - 1), "--tolerance", rates});
    EXPECT_EQ(sweep.Status, 2) << sweep.Err;
    EXPECT_NE(sweep.Err.find("more than 10000 points"), std::string::npos) << sweep.Err;
}

TEST_F(ParamsTest, SweepRunsTheWholeGridOfParameters)
{
    if (CliIsEmulated)
        GTEST_SKIP() << NoWorkersUnderEmulation;
    const TCliRun sweep =
        Run({"sweep", "--hidden", "2,3", "--train", "30", "--check", "0", "--max-passes", "2", "--activation",
             "tanh,clamp", "--momentum", "0,0.5", "--csv", "sweep.csv"});
    ASSERT_EQ(sweep.Status, 0) << sweep.Err;
    const std::vector<std::vector<std::string>> rows = PlainCsvRows(ReadFile(Path("sweep.csv")));
    // 2 sizes, 2 activations and 2 momenta make 8 points, and the header is the ninth row.
    ASSERT_EQ(rows.size(), 9u);
    // The order is part of what is checked: momentum changes fastest, then the activation, and the
    // hidden size slowest.
    const char* expected[][3] = {{"2", "tanh", "0"},    {"2", "tanh", "0.5"}, {"2", "clamp", "0"},
                                 {"2", "clamp", "0.5"}, {"3", "tanh", "0"},   {"3", "tanh", "0.5"},
                                 {"3", "clamp", "0"},   {"3", "clamp", "0.5"}};
    for (std::size_t i = 0; i < 8; ++i)
    {
        // Columns 0, 4 and 6 hold the hidden size, the activation and the momentum.
        EXPECT_EQ(rows[1 + i][0], expected[i][0]) << i;
        EXPECT_EQ(rows[1 + i][4], expected[i][1]) << i;
        EXPECT_EQ(rows[1 + i][6], expected[i][2]) << i;
    }
}
} // namespace
