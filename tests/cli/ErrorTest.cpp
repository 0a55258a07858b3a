/*
 * Checks how glem-cli fails: with which status and message, and without harming files. The fixture
 * fills a fresh folder with good files made by glem-cli itself and with bad ones written by hand.
 * The first test runs the whole table of failing commands in that one folder, so each entry relies
 * on the files that SetUp made and on no earlier entry having changed them. The other tests cover
 * a standard output that cannot be written, an existing output file that must survive a failed
 * command, and the help texts.
 */
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/cli/CliRunner.h"

namespace
{
// Every failing command: its exit status, a pattern its one-line message must contain, and no output.
struct TErrorCase
{
    // Passed to glem-cli as they stand. It runs inside the test's folder, so plain file names mean
    // the files that SetUp made there.
    std::vector<std::string> Args;
    // In the table 1 goes with files that are missing or cannot be written, and 2 with wrong
    // usage, bad values and refused content or names.
    int Status;
    // An unescaped dot matches any character, and a bracket, plus or question mark meant literally
    // needs a backslash.
    std::string Message; // a regular expression searched in the message
};

// A name that is no regular file: a FIFO that the fixture makes, or on Windows a device name, which names
// the null device in any folder.
#ifdef _WIN32
const std::string SpecialFile = "nul";
#else
// The same name is written out in SetUp, which makes the FIFO, and in the check after the table's
// loop; change all three together.
const std::string SpecialFile = "pipe";
#endif

// 300 letters and the 4 of ".pat" make 304 characters, above the 259 that the expected message
// names.
const std::string LongName = std::string(300, 'n') + ".pat";

// SpecialFile and LongName must stay defined above this table, which copies their values when it
// is initialised. A new entry that names an output should use x.pat or x.img, since those are the
// names the test looks for afterwards. Several numbers sit just past a limit: 4000001 samples
// against 4000000, or 2147483648 against 2147483647. D6000000 and U6000000 are each below 10000000
// but make 12000000 together, so the message must name the second token.
const TErrorCase ErrorCases[] = {
    // Usage.
    {{}, 2, "subcommand is required"},
    {{"bogus"}, 2, "'bogus': unknown command"},
    {{"simulate", "--bogus", "D4"}, 2, "--bogus"},
    {{"simulate"}, 2, "TOKEN is required"},
    {{"simulate", "--mode", "sideways", "D4"}, 2, "--mode 'sideways': use xy or gripper"},
    {{"generate", "5"}, 2, "--output is required"},
    {{"generate", "5", "--errors", "1,2,3", "--config", "spreads.cfg", "-o", "x.pat"},
     2,
     "--errors excludes --config"},
    {{"train", "good.pat", "-o", "x.img"}, 2, "either --hidden N or --net FILE.img"},
    {{"train", "good.pat", "--hidden", "3", "--net", "good.img", "-o", "x.img"},
     2,
     "--hidden excludes --net"},
    {{"classify", "good.img", "1", "2"}, 2, "MY is required"},
    // Misspelt options, named with the nearest that the command has.
    {{"generate", "5", "--ouput", "x.pat"},
     2,
     "^glem-cli: --ouput: unknown option of generate; the nearest is --output\n"},
    {{"train", "good.pat", "--hiden", "3", "-o", "x.img"},
     2,
     "--hiden: unknown option of train; the nearest is --hidden"},
    {{"train", "good.pat", "--hidden", "3", "--max-pases=4", "-o", "x.img"},
     2,
     "--max-pases: .* the nearest is --max-passes"},
    {{"classify", "good.img", "-x", "0", "0"}, 2, "-x: unknown option of classify"},
    // Empty values, which would otherwise read as an option left out.
    {{"generate", "5", "--errors", "", "-o", "x.pat"}, 2, "--errors: the value is empty"},
    {{"generate", "5", "--errors=", "-o", "x.pat"}, 2, "--errors: the value is empty"},
    {{"generate", "5", "--config", "", "-o", "x.pat"}, 2, "--config: the value is empty"},
    {{"train", "good.pat", "--hidden", "3", "--max-passes", "", "-o", "x.img"},
     2,
     "--max-passes: the value is empty"},
    {{"train", "good.pat", "--hidden", "3", "--min-steps", "", "-o", "x.img"},
     2,
     "--min-steps: the value is empty"},
    {{"generate", "5", "-o", ""}, 2, "--output: the value is empty"},
    {{"info", ""}, 2, "FILE: the value is empty"},
    // Bad numbers and tokens.
    {{"simulate", "Q4"}, 2, "TOKEN 'Q4': unknown command letter"},
    {{"simulate", "D-1"}, 2, "TOKEN 'D-1': the count"},
    {{"simulate", "D 4"}, 2, "TOKEN '4': unknown command letter"},
    {{"simulate", " "}, 2, "TOKEN: no token given"},
    {{"simulate", "D99999999999999999999999"}, 2, "the count"},
    {{"simulate", "X5"}, 2, "TOKEN 'X5': the mode switches X and G take no count"},
    {{"simulate", "D6000000", "U6000000"}, 2, "TOKEN 'U6000000': more than 10000000 steps in all"},
    {{"generate", "-5", "-o", "x.pat"}, 2, "N '-5': must be a whole number from 0 to 4000000"},
    {{"generate", "abc", "-o", "x.pat"}, 2, "N 'abc'"},
    {{"generate", "1e3", "-o", "x.pat"}, 2, "N '1e3'"},
    {{"generate", "4000001", "-o", "x.pat"}, 2, "N '4000001'"},
    {{"generate", "5", "--errors", "1,2", "-o", "x.pat"}, 2, "--errors '1,2': must be three"},
    {{"generate", "5", "--errors", "1,2,3,4", "-o", "x.pat"}, 2, "--errors '1,2,3,4'"},
    {{"generate", "5", "--errors", "1,-2,3", "-o", "x.pat"}, 2, "--errors '1,-2,3'"},
    {{"generate", "5", "--errors", "1,2,2147483648", "-o", "x.pat"}, 2, "--errors '1,2,2147483648'"},
    {{"new", "0", "-o", "x.img"}, 2, "HIDDEN '0': must be a whole number from 1 to 1000000"},
    {{"new", "1000001", "-o", "x.img"}, 2, "HIDDEN '1000001'"},
    {{"new", "five", "-o", "x.img"}, 2, "HIDDEN 'five'"},
    {{"train", "good.pat", "--hidden", "3", "--max-passes", "-1", "-o", "x.img"}, 2, "--max-passes '-1'"},
    {{"train", "good.pat", "--hidden", "3", "--min-steps", "2147483648", "-o", "x.img"},
     2,
     "--min-steps '2147483648'"},
    {{"classify", "good.img", "1", "2", "x"}, 2, "MY 'x': is not a finite decimal number"},
    {{"classify", "good.img", "1", "nan", "0"}, 2, "FZ 'nan'"},
    {{"classify", "good.img", "1e99", "0", "0"}, 2, "FX '1e99'"},
    {{"classify", "good.img", "0,5", "0", "0"}, 2, "FX '0,5'"},
    // Files that are missing or cannot be written: I/O failures.
    {{"generate", "5", "--config", "missing.cfg", "-o", "x.pat"}, 1, "missing.cfg: no such file"},
    {{"generate", "5", "-o", "no-such-folder/x.pat"},
     1,
     "no-such-folder/x.pat: the folder no-such-folder does not exist"},
    {{"generate", "5", "-o", "folder"}, 1, "folder: is a folder"},
    {{"generate", "5", "-o", SpecialFile},
     1,
     SpecialFile + ": is a device, a FIFO or a socket, not a regular file"},
    {{"new", "5", "-o", SpecialFile},
     1,
     SpecialFile + ": is a device, a FIFO or a socket, not a regular file"},
    {{"train", "good.pat", "--hidden", "3", "-o", SpecialFile},
     1,
     SpecialFile + ": is a device, a FIFO or a socket, not a regular file"},
    {{"new", "5", "-o", "no-such-folder/x.img"}, 1, "does not exist"},
    {{"train", "missing.pat", "--hidden", "3", "-o", "x.img"}, 1, "missing.pat: no such file"},
    {{"train", "good.pat", "--net", "missing.img", "-o", "x.img"}, 1, "missing.img: no such file"},
    {{"evaluate", "missing.img", "good.pat"}, 1, "missing.img: no such file"},
    {{"evaluate", "good.img", "missing.pat"}, 1, "missing.pat: no such file"},
    {{"classify", "missing.img", "0", "0", "0"}, 1, "missing.img: no such file"},
    {{"info", "missing.img"}, 1, "missing.img: no such file"},
    {{"info", "missing"}, 1, "missing: no such file"},
    // Refused content and names.
    {{"generate", "5", "-o", LongName}, 2, "longer than 259 characters"},
    {{"train", "garbage.pat", "--hidden", "3", "-o", "x.img"}, 2, "garbage.pat: refused: not a pattern file"},
    {{"train", "empty.pat", "--hidden", "3", "-o", "x.img"}, 2, "empty.pat: holds no samples"},
    {{"train", "bad-labels.pat", "--hidden", "3", "-o", "x.img"},
     2,
     "bad-labels.pat: no sample has a class from 0 to 4"},
    {{"train", "good.pat", "--net", "garbage.img", "-o", "x.img"},
     2,
     "garbage.img: refused: not a network file"},
    {{"train", "good.pat", "--net", "two-inputs.img", "-o", "x.img"}, 2, "two-inputs.img: refused"},
    {{"evaluate", "garbage.img", "good.pat"}, 2, "garbage.img: refused"},
    {{"evaluate", "good.img", "garbage.pat"}, 2, "garbage.pat: refused"},
    {{"classify", "two-inputs.img", "0", "0", "0"}, 2, "two-inputs.img: refused"},
    {{"classify", "five-outputs.img", "0", "0", "0"}, 2, "five-outputs.img: refused: .*at least 6 outputs"},
    {{"generate", "5", "--config", "minus.cfg", "-o", "x.pat"},
     2,
     "minus.cfg: the spread of Fx is 4294967291%, above 2147483647%, the largest that --errors accepts"},
    {{"generate", "5", "--config", "huge.cfg", "-o", "x.pat"},
     2,
     "huge.cfg: the spread of My is 2147483648%"},
    {{"info", "garbage.img"}, 2, "garbage.img: refused"},
    {{"info", "garbage"}, 2, "garbage: neither a network, a pattern nor a settings file"},
    {{"info", "folder"}, 2, "folder: is a folder, not a file"},
    // An output that would replace an input the command reads.
    {{"train", "good-set", "--hidden", "3", "-o", "good-set"}, 2, "good-set: is the training set"},
    {{"train", "good-set", "--hidden", "3", "-o", "./good-set"}, 2, "is the training set"},
    {{"generate", "5", "--config", "spreads-file", "-o", "spreads-file"},
     2,
     "spreads-file: is the settings file"},
    // An output whose name is that of another kind of file.
    {{"train", "good.pat", "--hidden", "3", "-o", "good.pat"}, 2, "good.pat: the name ends in .pat"},
    {{"new", "3", "-o", "x.pat"}, 2, "x.pat: the name ends in .pat, which names a pattern file"},
};

// Gives each test its own folder with the same set of good and bad input files.
class ErrorTest : public TCliTest
{
  protected:
    void SetUp() override
    {
        TCliTest::SetUp();
        // A failed ASSERT in SetUp keeps the test body from running, so a glem-cli that cannot
        // make its own files is reported here and not as a row of misleading failures in the
        // table.
        ASSERT_EQ(Run({"generate", "10", "-o", "good.pat"}).Status, 0);
        ASSERT_EQ(Run({"new", "3", "-o", "good.img"}).Status, 0);
        WriteFile(Path("spreads.cfg"), "+Fx Mistake 1\r\n+Fz Mistake 2\r\n+My Mistake 3");
        // These copies have no file ending, so when they are also named as output, the refusal
        // must come from their being the input and not from the ending of the name. They can only
        // be made once their sources exist.
        WriteFile(Path("spreads-file"), ReadFile(Path("spreads.cfg")));
        WriteFile(Path("good-set"), ReadFile(Path("good.pat")));
        // The same bytes under three names: the table expects train to refuse them as a pattern
        // file and as a network, and info to find no known kind behind the name without an ending.
        WriteFile(Path("garbage.pat"), "hello");
        WriteFile(Path("garbage.img"), "hello");
        WriteFile(Path("garbage"), "hello");
        // A count of 0 with nothing after it: the expected message says that there are no samples,
        // not that the file is refused.
        WriteFile(Path("empty.pat"), "0");
        // Two samples with the classes 9 and 5, both outside 0 to 4, so none is left to train on.
        WriteFile(Path("bad-labels.pat"), "2\r\n9 0.1 0.1 0.1\r\n5 0.2 0.2 0.2");
        // A consistent network of 2 inputs, 1 hidden neuron and 6 outputs: not a recogniser.
        std::string net = "3\r\n+2\r\n|0";
        for (int i = 0; i < 2; ++i)
            net += "\r\n|+0\r\n||0\r\n||0\r\n|+";
        // The numbers must agree with each other: "|2" goes with two "||0.5" lines, one for each
        // input, "+6" with the six rounds of the loop below, and "|1" with the single "||0.5" of
        // each round. Otherwise the file would be refused as inconsistent and not for its shape.
        net += "\r\n+\r\n+1\r\n|2\r\n|+0\r\n||0\r\n||0\r\n||0.5\r\n||0.5\r\n|+\r\n+\r\n+6\r\n|1";
        for (int i = 0; i < 6; ++i)
            net += "\r\n|+0\r\n||0\r\n||0\r\n||0.5\r\n|+";
        net += "\r\n+";
        WriteFile(Path("two-inputs.img"), net);
        // A consistent network of 3 inputs, 1 hidden neuron and 5 outputs: one output short.
        net = "3\r\n+3\r\n|0";
        // Three inputs are what classify needs, so only the outputs are left as a reason for
        // refusal: 5, where the expected message asks for at least 6.
        for (int i = 0; i < 3; ++i)
            net += "\r\n|+0\r\n||0\r\n||0\r\n|+";
        net += "\r\n+\r\n+1\r\n|3\r\n|+0\r\n||0\r\n||0\r\n||0.5\r\n||0.5\r\n||0.5\r\n|+\r\n+\r\n+5\r\n|1";
        for (int i = 0; i < 5; ++i)
            net += "\r\n|+0\r\n||0\r\n||0\r\n||0.5\r\n|+";
        net += "\r\n+";
        WriteFile(Path("five-outputs.img"), net);
        // The table expects -5 to be reported as an unsigned 32-bit number: 4294967296 - 5 =
        // 4294967291.
        WriteFile(Path("minus.cfg"), "+Fx Mistake -5\r\n+Fz Mistake 1\r\n+My Mistake 1");
        // Fz stands exactly at the largest accepted value and My one above it, so the message must
        // name My and not Fz.
        WriteFile(Path("huge.cfg"), "+Fx Mistake 0\r\n+Fz Mistake 2147483647\r\n+My Mistake 2147483648");
        std::filesystem::create_directory(Path("folder"));
#ifndef _WIN32
        // Opening a FIFO for writing normally blocks until a reader comes. A command that opened
        // it without first looking at its type would hang here.
        ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0644), 0);
#endif
    }
};
} // namespace

// Runs the entries one after another in one folder. Nothing is cleaned up between them, so an
// output file left by one entry also fails those after it; the first failure reported is the one
// to look at.
TEST_F(ErrorTest, EachFailureGivesOneLineAndItsStatusAndWritesNothing)
{
    for (const TErrorCase& c : ErrorCases)
    {
        std::string args;
        // Cut to 40 characters to keep LongName from flooding the trace.
        for (const std::string& arg : c.Args)
            args += arg.substr(0, 40) + " ";
        SCOPED_TRACE(args);
        const TCliRun run = Run(c.Args);
        EXPECT_EQ(run.Status, c.Status) << run.Err;
        // regex_match must cover the whole text, so an empty message, a second line or a missing
        // line end fails.
        EXPECT_TRUE(std::regex_match(run.Err, std::regex("glem-cli: [^\n]+\n"))) << run.Err;
        EXPECT_TRUE(std::regex_search(run.Err, std::regex(c.Message))) << run.Err;
        EXPECT_EQ(run.Out, "");
        EXPECT_FALSE(FileExists(Path("x.pat")));
        EXPECT_FALSE(FileExists(Path("x.img")));
    }
#ifndef _WIN32
    // The table cannot show this: a regular file renamed over the FIFO would keep the name and
    // change only the type.
    EXPECT_TRUE(std::filesystem::is_fifo(Path("pipe"))) << "the pipe was replaced";
#endif
}

// Opening /dev/full succeeds and only writing fails, so a command notices the failure when its
// buffered output is written out, perhaps not before its end. The commands below all print their
// result to standard output.
TEST_F(ErrorTest, FullStandardOutputIsAnInputOutputFailure)
{
    if (!FullDeviceExists)
        GTEST_SKIP() << NoFullDevice;
    const std::vector<std::vector<std::string>> commands = {
        {"simulate", "D100"},
        {"evaluate", "good.img", "good.pat"},
        {"classify", "good.img", "0", "0", "0"},
        {"info", "good.pat"},
    };
    for (const std::vector<std::string>& command : commands)
    {
        SCOPED_TRACE(command[0]);
        // The time of 0.0 sends no signal. With a path given, Out stays empty, so only the status
        // and the message can be checked.
        const TCliRun run = Run(command, 0.0, "/dev/full");
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Err, "glem-cli: standard output: cannot be written\n");
    }
}

// The commands fail at different points, some on a bad value and others on the content of an input
// file. The last one names keep.img as both training set and output.
TEST_F(ErrorTest, FailedCommandLeavesAnExistingOutputFileAlone)
{
    WriteFile(Path("keep.img"), "old bytes");
    const std::vector<std::vector<std::string>> commands = {
        {"generate", "5", "--errors", "x", "-o", "keep.img"},
        {"new", "0", "-o", "keep.img"},
        {"train", "empty.pat", "--hidden", "3", "-o", "keep.img"},
        {"train", "good.pat", "--net", "garbage.img", "-o", "keep.img"},
        {"train", "keep.img", "--hidden", "3", "-o", "keep.img"},
    };
    for (const std::vector<std::string>& command : commands)
    {
        // The second word tells the three train commands apart.
        SCOPED_TRACE(command[0] + " " + command[1]);
        EXPECT_EQ(Run(command).Status, 2);
        // Catches a removed file too, for which ReadFile returns "<missing>", as well as one that
        // was emptied or overwritten.
        EXPECT_EQ(ReadFile(Path("keep.img")), "old bytes");
    }
}

TEST_F(ErrorTest, HelpDescribesEveryCommand)
{
    const TCliRun run = Run({"--help"});
    EXPECT_EQ(run.Status, 0);
    // A new command must be added to this list by hand; the loop does not learn the names from the
    // help text.
    for (const char* command : {"simulate", "generate", "new", "train", "evaluate", "classify", "info"})
    {
        EXPECT_NE(run.Out.find(command), std::string::npos) << command;
        const TCliRun commandHelp = Run({command, "--help"});
        EXPECT_EQ(commandHelp.Status, 0) << command;
        EXPECT_NE(commandHelp.Out.find("Usage"), std::string::npos) << commandHelp.Out;
    }
}
