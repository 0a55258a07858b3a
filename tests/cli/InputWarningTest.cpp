// Files whose content the readers take in another form than it stands: each command that reads them
// says so, with the line and the value, and a settings file read in part is refused where it would give
// spreads that nobody chose.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/CliRunner.h"

namespace
{
class InputWarningTest : public TCliTest
{
};

// Labels that do not fit 8 bits, or lie outside 0 to 4, among samples of every class.
constexpr const char* OddLabels = "9\r\n"
                                  "257 0.1 0.2 0.3\r\n"
                                  "1 0.5 0.1 0.1\r\n"
                                  "65538 0.1 0.2 0.3\r\n"
                                  "2147483648 0.1 0.2 0.3\r\n"
                                  "128 0.1 0.2 0.3\r\n"
                                  "7 1 1 1\r\n"
                                  "-1 1 1 1\r\n"
                                  "3 0.2 -0.4 -0.08\r\n"
                                  "4 0.2 0.4 0.08";

// What every command that reads the set says of it, line by line.
const std::vector<std::string> OddLabelWarnings = {
    "glem-cli: odd.pat: warning: line 2: sample 1 has the class 257, which does not fit 8 bits; it is read "
    "as 1 "
    "and counted as that class",
    "glem-cli: odd.pat: warning: line 4: sample 3 has the class 65538, which does not fit 8 bits; it is read "
    "as "
    "2 and counted as that class",
    "glem-cli: odd.pat: warning: line 5: sample 4 has the class 2147483648, which does not fit 8 bits; it is "
    "read as 0 and counted as that class",
    "glem-cli: odd.pat: warning: 3 more samples have a class that does not fit 8 bits or lies outside 0 to 4",
};

// Each command reads the same file and must give the same four warnings in the same order; only
// train adds a line of its own. The first three odd labels are named one by one and the rest are
// summed up, so a long file cannot flood standard error.
TEST_F(InputWarningTest, LabelsThatAreNoClassAreNamedByEveryCommandThatReadsThem)
{
    // evaluate needs a network, but its weights do not matter, as only the status and standard
    // error are checked.
    ASSERT_EQ(Run({"new", "3", "-o", "net.img"}).Status, 0);
    struct TCase
    {
        std::vector<std::string> Args;
        int Status;
        std::vector<std::string> After; // the lines that follow the warnings
    };
    // Of the six odd labels, 257, 65538 and 2147483648 keep only their low 8 bits and become the
    // classes 1, 2 and 0, so training uses them. The other three, 128 (read as -128), 7 and -1,
    // are still no class afterwards, and those are the 3 that train skips. Only train gives a
    // status other than 0, so the warnings alone do not change it.
    const TCase cases[] = {
        {{"info", "odd.pat"}, 0, {}},
        {{"train", "odd.pat", "--hidden", "3", "--max-passes", "1", "-o", "trained.img"},
         3,
         {"glem-cli: odd.pat: warning: 3 samples with a class outside 0 to 4 are skipped"}},
        {{"evaluate", "net.img", "odd.pat"}, 0, {}},
        {{"export", "odd.pat", "-o", "odd.csv"}, 0, {}},
    };
    WriteFile(Path("odd.pat"), OddLabels);
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Args[0]);
        const TCliRun run = Run(c.Args);
        EXPECT_EQ(run.Status, c.Status) << run.Err;
        // The summary line of train is dropped below before the comparison. The check for an empty
        // list there matters because pop_back on an empty vector is undefined.
        std::vector<std::string> lines = SplitLines(run.Err);
        // Training ends with its summary line.
        if (c.Args[0] == "train" && !lines.empty())
            lines.pop_back();
        // A copy for each case, as the lines of that case are appended to it.
        std::vector<std::string> expected = OddLabelWarnings;
        expected.insert(expected.end(), c.After.begin(), c.After.end());
        EXPECT_EQ(lines, expected);
    }

    // A set of the program's own has nothing to say.
    ASSERT_EQ(Run({"generate", "20", "-o", "plain.pat"}).Status, 0);
    // The first list names its type because the element type of the braced list is deduced from
    // it; the bare lists after it are converted to that type. train is left out, since its summary
    // line means that its standard error is not empty even for a plain set.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"info", "plain.pat"},
                                                 {"evaluate", "net.img", "plain.pat"},
                                                 {"export", "plain.pat", "-o", "plain.csv"}})
    {
        const TCliRun run = Run(args);
        EXPECT_EQ(run.Status, 0);
        EXPECT_EQ(run.Err, "") << args[0];
    }
}

TEST_F(InputWarningTest, SettingsFileReadInPartIsNamedAndRefusedForGeneration)
{
    struct TCase
    {
        const char* What;
        const char* Text;
        const char* Spreads; // what info shows
        // Looked for inside two messages, the warning of info and the refusal of generate, so it
        // may be only the beginning of the full reason. A "\n" at its end demands that the reason
        // stops there.
        const char* Reason;  // after "line N: ", or "" for a file read whole
    };
    // Reading stops at the first line that cannot be taken, and the spreads from there on stay 0.
    // With "10.5" the 10 is read for Fx, then ".5" stands where the next line should begin, so the
    // result is 10, 0, 0. The same fraction on the last line costs nothing further, hence 10, 5,
    // 0. The file without its last line shows the same spreads as the whole file, so the warning
    // is all that tells them apart.
    const TCase cases[] = {
        {"the program's own file", "+Fx Mistake 10\r\n+Fz Mistake 5\r\n+My Mistake 0", "fx 10\nfz 5\nmy 0",
         ""},
        {"a byte-order mark", "\xEF\xBB\xBF+Fx Mistake 10\r\n+Fz Mistake 5\r\n+My Mistake 0",
         "fx 0\nfz 0\nmy 0",
         "line 1: the text starts with a byte-order mark, which no settings file carries; the spreads of Fx, "
         "Fz "
         "and My are not read and stay 0"},
        {"the lines in another order", "+Fz Mistake 5\r\n+Fx Mistake 10\r\n+My Mistake 0", "fx 0\nfz 0\nmy 0",
         "line 1: the line does not start with \"+Fx Mistake\" (the three lines are +Fx, +Fz and +My "
         "Mistake, in "
         "this order); the spreads of Fx, Fz and My are not read and stay 0"},
        {"a misspelt name", "+Fx Mistake 10\r\n+Fz Mistak 5\r\n+My Mistake 0", "fx 10\nfz 0\nmy 0",
         "line 2: the line does not start with \"+Fz Mistake\""},
        {"a number beyond 32 bits", "+Fx Mistake 4294967296\r\n+Fz Mistake 5\r\n+My Mistake 0",
         "fx 0\nfz 0\nmy 0", "line 1: the spread of Fx is out of range, above 4294967295"},
        {"a fraction", "+Fx Mistake 10.5\r\n+Fz Mistake 5\r\n+My Mistake 0", "fx 10\nfz 0\nmy 0",
         "line 1: the spread of Fx is not a whole number; only its whole part is read; the spreads of Fz and "
         "My "
         "are not read and stay 0"},
        {"a fraction on the last line", "+Fx Mistake 10\r\n+Fz Mistake 5\r\n+My Mistake 0.5",
         "fx 10\nfz 5\nmy 0",
         "line 3: the spread of My is not a whole number; only its whole part is read\n"},
        {"no number", "+Fx Mistake 10\r\n+Fz Mistake x\r\n+My Mistake 0", "fx 10\nfz 0\nmy 0",
         "line 2: no whole number follows \"+Fz Mistake\"; the spreads of Fz and My are not read and stay 0"},
        {"a missing last line", "+Fx Mistake 10\r\n+Fz Mistake 5", "fx 10\nfz 5\nmy 0",
         "line 3: the file ends before \"+My Mistake\"; the spread of My is not read and stays 0"},
        {"white space before the first line", " +Fx Mistake 10\r\n+Fz Mistake 5\r\n+My Mistake 0",
         "fx 0\nfz 0\nmy 0", "line 1: white space stands before \"+Fx Mistake\", which must start the file"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.What);
        // The first case succeeds and leaves a set.pat, which would make the check for no output
        // fail in the cases after it. Removing a file that is not there is no error.
        std::filesystem::remove(Path("set.pat"));
        WriteFile(Path("s.cfg"), c.Text);
        const TCliRun info = Run({"info", "s.cfg"});
        // info shows what could be read and only warns, so its status is 0 even for a file that
        // generate refuses below.
        EXPECT_EQ(info.Status, 0);
        EXPECT_EQ(info.Out, "kind settings\n" + std::string(c.Spreads) + "\n");
        const TCliRun generate = Run({"generate", "5", "--config", "s.cfg", "-o", "set.pat"});
        // An empty reason marks the file that is read whole: info must be silent and generate must
        // accept it, and the checks for a refusal are passed over.
        if (*c.Reason == '\0')
        {
            EXPECT_EQ(info.Err, "");
            EXPECT_EQ(generate.Status, 0) << generate.Err;
            continue;
        }
        EXPECT_NE(info.Err.find("glem-cli: s.cfg: warning: " + std::string(c.Reason)), std::string::npos)
            << info.Err;
        EXPECT_EQ(generate.Status, 2);
        EXPECT_NE(generate.Err.find("glem-cli: s.cfg: refused: not all three lines can be read: " +
                                    std::string(c.Reason)),
                  std::string::npos)
            << generate.Err;
        // The refusal must come before the output is created, not leave an empty or partial set
        // behind.
        EXPECT_FALSE(FileExists(Path("set.pat")));
    }
}

TEST_F(InputWarningTest, RefusedFilesSayWhatIsWrong)
{
    // A chain of one-neuron layers, each with the weight of the neuron before it.
    std::string chain = "3000";
    // The first layer has no neuron before it, so it announces 0 weights and writes none; each
    // later one announces 1 and adds the 0.5. All 3000 announced layers are really written, at 43
    // bytes each after the first, so the count matches the content and what is left to refuse is
    // the memory such a small file would claim.
    for (int i = 0; i < 3000; ++i)
        chain += "\r\n+1\r\n|" + std::string(i == 0 ? "0" : "1") + "\r\n|+0.0\r\n||0.0\r\n||0.0" +
                 (i == 0 ? "" : "\r\n||0.5") + "\r\n|+\r\n+";
    struct TCase
    {
        const char* What;
        const char* Name;
        std::string Text;
        const char* Message;
    };
    // The first message is cut off before the number of layers that fit, as that number depends on
    // the size of the file. In the other two, -4 is read as 4294967296 - 4 = 4,294,967,292. The
    // network's count is reported at column 2 because the "+" takes column 1, the sample count at
    // column 1.
    const TCase cases[] = {
        {"3000 layers of one neuron", "chain.img", chain,
         "chain.img: refused: not a network file: line 1: the network's 3,000 layers are more than a file of "
         "this "
         "size may hold: only the first "},
        {"a neuron count written +-4", "negative.img", "1\r\n+-4\r\n|0\r\n+",
         "negative.img: refused: not a network file: line 2, column 2: the count is negative, -4 (read as "
         "4,294,967,292, more than the 0 entries that follow)"},
        {"a sample count written -4", "negative.pat", "-4\r\n1 0.1 0.2 0.3",
         "negative.pat: refused: not a pattern file: line 1, column 1: the count is negative, -4 (read as "
         "4,294,967,292, more than the 1 entries that follow)"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.What);
        WriteFile(Path(c.Name), c.Text);
        const TCliRun run = Run({"info", c.Name});
        // Unlike a settings file read in part, which info shows with status 0, these files give it
        // nothing to show.
        EXPECT_EQ(run.Status, 2);
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    }
}
} // namespace
