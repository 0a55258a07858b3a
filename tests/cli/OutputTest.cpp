/*
 * Runs glem-cli as a separate process and checks where its results land: on standard output, in a
 * named file, through a link, or under a fallback name when a save fails. The fixture writes one
 * small pattern file, and the tests build whatever networks they need from it or with the new
 * command. Cases mostly sit in tables of arguments and expected message parts, which a loop runs
 * and then compares by exit status, error text and the bytes on disk. Exact byte comparisons work
 * because the same command line gives the same file each time.
 */
#include <signal.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/cli/CliRunner.h"

namespace
{
class OutputTest : public TCliTest
{
  protected:
    void SetUp() override
    {
        // The base fixture is set up before small.pat is written through its helpers.
        TCliTest::SetUp();
        // The 3 on the first line matches the number of rows below it, so change both together.
        // Lines are parted by CRLF and the last row has no line ending.
        WriteFile(Path("small.pat"), "3\r\n1 0.5 0.1 0.1\r\n2 0.9 0.5 0.05\r\n3 0.2 -0.4 -0.08");
    }
};

// A command that writes its file to standard output, and the same command writing it to file.img.
struct TStandardOutputCase
{
    std::vector<std::string> ToStandardOutput;
    // The output must be named "file", because the loop reads and removes that name. The first
    // element is the command, which labels the case and decides the skip for sweep.
    std::vector<std::string> ToFile;
};

TEST_F(OutputTest, DashWritesTheFileToStandardOutput)
{
    const TStandardOutputCase cases[] = {
        {{"generate", "50", "--errors", "5,5,5", "-o", "-"},
         {"generate", "50", "--errors", "5,5,5", "-o", "file"}},
        {{"new", "4", "-o", "-"}, {"new", "4", "-o", "file"}},
        {{"train", "small.pat", "--hidden", "3", "-o", "-"},
         {"train", "small.pat", "--hidden", "3", "-o", "file"}},
        {{"export", "small.pat", "-o", "-"}, {"export", "small.pat", "-o", "file"}},
        {{"map", "net.img", "--size", "5", "-o", "-"}, {"map", "net.img", "--size", "5", "-o", "file"}},
        // The table asked for on standard output takes the place of the report there.
        {{"evaluate", "net.img", "small.pat", "--csv", "-"},
         {"evaluate", "net.img", "small.pat", "--csv", "file"}},
        {{"sweep", "--hidden", "2", "--train", "20", "--check", "10", "--max-passes", "2", "--csv", "-"},
         {"sweep", "--hidden", "2", "--train", "20", "--check", "10", "--max-passes", "2", "--csv", "file"}},
        {{"sweep", "--hidden", "2", "--train", "20", "--check", "10", "--max-passes", "2", "--json", "-"},
         {"sweep", "--hidden", "2", "--train", "20", "--check", "10", "--max-passes", "2", "--json", "file"}},
    };
    // The map and evaluate cases read net.img, so without it the table cannot be run at all.
    ASSERT_EQ(Run({"new", "3", "-o", "net.img"}).Status, 0);
    // A sweep's seconds are the one field of two decimals in its tables.
    const std::regex seconds("[0-9]+[.][0-9][0-9]([,}])");
    for (const TStandardOutputCase& c : cases)
    {
        SCOPED_TRACE(c.ToFile[0]);
        // A sweep's points run in workers, which an emulated glem-cli cannot start.
        if (CliIsEmulated && c.ToFile[0] == std::string("sweep"))
            continue;
        const TCliRun toOutput = Run(c.ToStandardOutput);
        EXPECT_EQ(toOutput.Status, 0) << toOutput.Err;
        // The dash must be taken as standard output and not as the name of a file to create.
        EXPECT_FALSE(FileExists(Path("-")));
        const TCliRun toFile = Run(c.ToFile);
        EXPECT_EQ(toFile.Status, 0) << toFile.Err;
        // Two runs take different times, so both texts have their seconds masked before they are
        // compared: "0.42," becomes "S,", and $1 puts back the comma or brace that ended the
        // field.
        EXPECT_EQ(std::regex_replace(toOutput.Out, seconds, "S$1"),
                  std::regex_replace(ReadFile(Path("file")), seconds, "S$1"));
        // The same messages, but for the speed of training.
        const std::regex speed("[0-9.]+ s, [0-9]+ steps/s");
        EXPECT_EQ(std::regex_replace(toOutput.Err, speed, ""), std::regex_replace(toFile.Err, speed, ""));
        // Without this, a later command that wrote nothing would be compared with the file of the
        // case before it.
        std::filesystem::remove(Path("file"));
    }
}

struct TKindCase
{
    // The output name has to come last, since the loop takes Args.back() as the file to protect.
    std::vector<std::string> Args;
    // Looked up as a part of the error text, so a case may give just the beginning of the message.
    const char* Message;
};

// Covers both directions of a mix-up between networks and patterns, then the commands that write
// tables. The upper-case names show that the extension is matched without regard to case and
// reported in lower case.
TEST_F(OutputTest, NameOfAnotherKindOfFileIsRefusedAndKept)
{
    const TKindCase cases[] = {
        {{"new", "3", "-o", "kept.pat"},
         "kept.pat: the name ends in .pat, which names a pattern file, but new writes a network file; choose "
         "a "
         "name ending in .img"},
        {{"train", "small.pat", "--hidden", "3", "-o", "kept.PAT"}, "kept.PAT: the name ends in .pat"},
        {{"generate", "5", "-o", "kept.img"},
         "kept.img: the name ends in .img, which names a network file, but "
         "generate writes a pattern file"},
        {{"generate", "5", "-o", "kept.cfg"}, "kept.cfg: the name ends in .cfg, which names a settings file"},
        // The tables, which no command reads, never take the name of one of the program's files.
        {{"export", "small.pat", "-o", "other.pat"},
         "other.pat: the name ends in .pat, which names a pattern file, but export writes a table; choose a "
         "name without one of the extensions .pat, .img and .cfg"},
        {{"export", "small.pat", "-o", "other.IMG"},
         "other.IMG: the name ends in .img, which names a network file"},
        {{"map", "net.img", "-o", "other.img"},
         "other.img: the name ends in .img, which names a network file, "
         "but map writes a table"},
        {{"map", "net.img", "-o", "s.cfg"}, "s.cfg: the name ends in .cfg"},
        {{"evaluate", "net.img", "small.pat", "--csv", "other.pat"},
         "other.pat: the name ends in .pat, which names a pattern file, but evaluate --csv writes a table"},
        {{"sweep", "--hidden", "2", "--train", "5", "--check", "5", "--csv", "t.img"},
         "t.img: the name ends in .img, which names a network file, but sweep --csv writes a table"},
        {{"sweep", "--hidden", "2", "--train", "5", "--check", "5", "--json", "t.cfg"},
         "t.cfg: the name ends in .cfg, which names a settings file, but sweep --json writes a table"},
    };
    ASSERT_EQ(Run({"new", "3", "-o", "net.img"}).Status, 0);
    for (const TKindCase& c : cases)
    {
        SCOPED_TRACE(c.Args.back());
        // The file exists before the command runs, so even a command that truncated it and then
        // failed would be caught by the comparison below.
        WriteFile(Path(c.Args.back()), "old bytes");
        const TCliRun run = Run(c.Args);
        EXPECT_EQ(run.Status, 2);
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
        EXPECT_EQ(ReadFile(Path(c.Args.back())), "old bytes");
    }
    // Other names are the user's choice.
    EXPECT_EQ(Run({"new", "3", "-o", "net.bin"}).Status, 0);
    // A name without an extension passes, as does one whose extension is not among the three
    // reserved ones.
    EXPECT_EQ(Run({"generate", "3", "-o", "set"}).Status, 0);
    EXPECT_EQ(Run({"export", "small.pat", "-o", "set.txt"}).Status, 0);
}

TEST_F(OutputTest, TwoOutputsNamingOneFileAreRefusedBeforeAnyWork)
{
    struct TCase
    {
        const char* What;
        std::vector<std::string> Args;
        const char* Message;
    };
    // Each case appends its two outputs to this valid sweep. The kept folder serves as a sign that
    // work began, as it must still be absent after the refusal.
    const std::vector<std::string> sweep = {"sweep",   "--hidden", "2",      "--train", "5",
                                            "--check", "5",        "--keep", "kept"};
    // The path sub/../a.out can be resolved by the file system only if sub exists.
    std::filesystem::create_directory(Path("sub"));
    const TCase cases[] = {
        {"the same name", {"--csv", "a.out", "--json", "a.out"}, "a.out: is the CSV file as well"},
        {"another spelling", {"--csv", "a.out", "--json", "./a.out"}, "./a.out: is the CSV file as well"},
        {"through a folder and back",
         {"--json", "sub/../a.out", "--csv", "a.out"},
         "sub/../a.out: is the CSV file as well"},
        {"standard output twice", {"--csv", "-", "--json", "-"}, "-: is the CSV file as well"},
#ifndef _WIN32
        {"through a link", {"--csv", "a.out", "--json", "link.out"}, "link.out: is the CSV file as well"},
#endif
    };
#ifndef _WIN32
    // The link dangles here, as a.out is not created by any case. The program must therefore
    // recognise the shared target before either file exists.
    std::filesystem::create_symlink("a.out", Path("link.out"));
#endif
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.What);
        std::vector<std::string> args = sweep;
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        const TCliRun run = Run(args);
        EXPECT_EQ(run.Status, 2);
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
        EXPECT_EQ(run.Out, "");
        EXPECT_FALSE(FileExists(Path("a.out")));
        EXPECT_FALSE(FileExists(Path("kept"))) << "no point was started";
    }
    // Evaluate's CSV on standard output leaves no room there for its JSON.
    ASSERT_EQ(Run({"new", "3", "-o", "net.img"}).Status, 0);
    // Given without a name, --json writes to standard output, which --csv - claims too.
    const TCliRun evaluate = Run({"evaluate", "net.img", "small.pat", "--json", "--csv", "-"});
    EXPECT_EQ(evaluate.Status, 2);
    EXPECT_NE(evaluate.Err.find("--json would both write standard output"), std::string::npos)
        << evaluate.Err;
    EXPECT_EQ(evaluate.Out, "");
}

TEST_F(OutputTest, FailedFinalSaveKeepsTheNetworkUnderAnotherName)
{
    if (!FullDeviceExists)
        GTEST_SKIP() << NoFullDevice;
    // Training with the same arguments is repeatable, so this file tells which bytes the rescued
    // network must have.
    ASSERT_EQ(Run({"train", "small.pat", "--hidden", "3", "-o", "reference.img"}).Status, 0);
    // Writes to /dev/full fail with "no space left", so training completes and the save at its end
    // is what goes wrong.
    const TCliRun run = Run({"train", "small.pat", "--hidden", "3", "-o", "-"}, 0.0, "/dev/full");
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("glem-cli: standard output: cannot be written\n"), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("glem-cli: train: the trained network is saved as glem-unsaved.img instead\n"),
              std::string::npos)
        << run.Err;
    EXPECT_EQ(ReadFile(Path("glem-unsaved.img")), ReadFile(Path("reference.img")));

    // A second failure finds the first fallback taken and leaves it alone.
    EXPECT_EQ(Run({"train", "small.pat", "--hidden", "3", "-o", "-"}, 0.0, "/dev/full").Status, 1);
    // The next free name is formed by adding a number: glem-unsaved.img is taken, so the network
    // goes to glem-unsaved-2.img.
    EXPECT_EQ(ReadFile(Path("glem-unsaved-2.img")), ReadFile(Path("reference.img")));
}

TEST_F(OutputTest, FolderThatVanishesDuringTrainingGetsTheNetworkBesideTheWorkingFolder)
{
    if (!CliTakesStopRequests)
        GTEST_SKIP() << NoStopRequestsHere;
    // The large pattern set and the 20000 hidden neurons keep training busy long enough for the
    // folder to vanish while it runs.
    ASSERT_EQ(Run({"generate", "20000", "-o", "long.pat"}).Status, 0);
    std::filesystem::create_directory(Path("out"));
    // The rename comes at 1.0 and SIGINT at 1.05, so the stop request makes the program save after
    // its output folder has gone.
    const TCliRun run = RunCliWithSignals(
        Folder, {"train", "long.pat", "--hidden", "20000", "-o", "out/net.img"},
        {{1.0, 0, [&] { std::filesystem::rename(Path("out"), Path("gone")); }}, {1.05, SIGINT}});
    EXPECT_EQ(run.Status, 1) << run.Err;
    // The reason comes in the system's own words, so any text on that line is accepted.
    EXPECT_TRUE(std::regex_search(run.Err, std::regex("glem-cli: out/net.img: [^\n]+\n"))) << run.Err;
    EXPECT_NE(run.Err.find("glem-cli: train: the trained network is saved as net-unsaved.img instead\n"),
              std::string::npos)
        << run.Err;
    // Reading the file back shows that the fallback is a whole network of the requested shape,
    // with 20000 as the hidden layer.
    const TCliRun info = Run({"info", "net-unsaved.img"});
    EXPECT_EQ(info.Status, 0) << info.Err;
    EXPECT_NE(info.Out.find("neurons 3 20000 6\n"), std::string::npos) << info.Out;
    // The renamed folder must hold no partial or temporary file either.
    EXPECT_TRUE(std::filesystem::is_empty(Path("gone")));
}
} // namespace

namespace
{
TEST_F(OutputTest, LinkedOutputIsWrittenThroughToItsTarget)
{
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need a privilege on Windows, and Wine makes none";
#endif
    const struct
    {
        // Second must differ from First in what it writes, or an untouched target would pass. Its
        // last argument must be the output name, which is replaced below.
        std::vector<std::string> First, Second;
        const char* Target;
        const char* Link;
    } cases[] = {
        {{"generate", "3", "-o", "target.pat"},
         {"generate", "7", "-o", "link.pat"},
         "target.pat",
         "link.pat"},
        {{"new", "3", "-o", "target.img"},
         {"train", "small.pat", "--hidden", "4", "-o", "link.img"},
         "target.img",
         "link.img"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Link);
        ASSERT_EQ(Run(c.First).Status, 0);
        std::filesystem::create_symlink(c.Target, Path(c.Link));
        const TCliRun run = Run(c.Second);
        EXPECT_EQ(run.Status, 0) << run.Err;
        // A save that renamed a finished file over the given name would replace the link by a
        // plain file.
        EXPECT_TRUE(std::filesystem::is_symlink(Path(c.Link))) << "the link stays a link";
        // The target holds what the second command writes, as a fresh run shows.
        std::vector<std::string> fresh = c.Second;
        // The name has no extension, so both generate and train accept it.
        fresh.back() = "fresh";
        ASSERT_EQ(Run(fresh).Status, 0);
        EXPECT_EQ(ReadFile(Path(c.Target)), ReadFile(Path("fresh")));
    }
}

TEST_F(OutputTest, NamesUpToTheFileSystemsLimitAreSavedAndLongerOnesRefusedFirst)
{
    // 251 letters and the 4 characters of .img make 255, the longest name common file systems
    // take. The second name below makes 256. Saving the first also shows that no longer helper
    // name gets in the way.
    const std::string longest = std::string(251, 'n') + ".img";
    const TCliRun saved = Run({"train", "small.pat", "--hidden", "3", "-o", longest});
    EXPECT_EQ(saved.Status, 0) << saved.Err;
    EXPECT_TRUE(FileExists(Path(longest)));

    const std::string tooLong = std::string(252, 'n') + ".img";
    const TCliRun refused = Run({"train", "small.pat", "--hidden", "3", "-o", tooLong});
    EXPECT_EQ(refused.Status, 1);
    EXPECT_NE(refused.Err.find("a name on the path is longer than the file system allows"), std::string::npos)
        << refused.Err;
    // Training reports its passes on standard error, so the missing word shows that it did not
    // run.
    EXPECT_EQ(refused.Err.find("passes"), std::string::npos) << "refused before any training";
}
} // namespace
