/*
 * Runs the command-line program on small pattern files and checks the CSV files it leaves: the
 * sample table of export and the confusion matrix of evaluate. Inputs are written into the test's
 * folder or generated there, Run is called with names relative to it, and the exit status,
 * standard error and file content are then compared. Most expected files are spelled out in full,
 * so field order, number format and CR LF line ends are all part of the check. The refusal cases
 * compare what the output path holds before and after the run.
 */
#include <string>
#include <vector>

#include "tests/cli/CliRunner.h"

namespace
{
class ExportTest : public TCliTest
{
};

TEST_F(ExportTest, OneRowPerSampleWithTheClassName)
{
    struct TCase
    {
        const char* What;
        const char* Set;
        const char* Csv;
    };
    // The label is kept as a signed 8-bit number, so 255 becomes 255 - 256 = -1. That is no class,
    // so its name field stays empty and two commas meet in "-1,,-0.500000". The readings -0.5 and
    // 2 come out as they went in, and every reading gets six decimals.
    const TCase cases[] = {
        {"every class and a label outside 0 to 4 (255 reads as -1)",
         "4\r\n1 0.666667 0.080000 0.120000\r\n4 0.555556 1.000000 1.000000\r\n0 0 0 0\r\n255 -0.5 2 0",
         "label,class_name,fx,fz,my\r\n"
         "1,Фаска,0.666667,0.080000,0.120000\r\n"
         "4,Заклинивание,0.555556,1.000000,1.000000\r\n"
         "0,Нет контакта,0.000000,0.000000,0.000000\r\n"
         "-1,,-0.500000,2.000000,0.000000\r\n"},
        {"the other classes, any white space", "2 2 1 -0.4 0.05\n3   0.222222 -0.400000 -0.080000",
         "label,class_name,fx,fz,my\r\n2,Одноточка,1.000000,-0.400000,0.050000\r\n"
         "3,Двухточка,0.222222,-0.400000,-0.080000\r\n"},
        {"an empty set", "0", "label,class_name,fx,fz,my\r\n"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.What);
        WriteFile(Path("set.pat"), c.Set);
        // Every case writes to the same set.csv, and the longest table comes first. The later,
        // shorter ones therefore also show that an export replaces the whole file: leftover rows
        // would break the comparison.
        const TCliRun run = Run({"export", "set.pat", "-o", "set.csv"});
        // Stops the test here, because after a failed export set.csv could still hold the table of
        // the case before.
        ASSERT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(ReadFile(Path("set.csv")), c.Csv);
    }
}

TEST_F(ExportTest, GeneratedSetKeepsItsNumbers)
{
    ASSERT_EQ(Run({"generate", "200", "--errors", "10,10,10", "-o", "set.pat"}).Status, 0);
    ASSERT_EQ(Run({"export", "set.pat", "-o", "set.csv"}).Status, 0);
    const std::vector<std::string> pattern = SplitLines(ReadFile(Path("set.pat")));
    const std::vector<std::string> csv = SplitLines(ReadFile(Path("set.csv")));
    // The count line of the pattern file and the header of the CSV file each take index 0, so
    // pattern[i] and csv[i] are the same sample. Both sizes must be certain before the loop
    // indexes the two side by side.
    ASSERT_EQ(pattern.size(), 201u);
    ASSERT_EQ(csv.size(), 201u) << "the header and 200 rows";
    EXPECT_TRUE(ReadFile(Path("set.csv")).ends_with("\r\n")) << "CR LF after the last row";
    // Indexed by label. Without --no-contact the generated set holds only classes 1 to 4, so slot
    // 0 is a filler, and the two asserts on the label keep the index inside the array.
    const char* names[] = {"", "Фаска", "Одноточка", "Двухточка", "Заклинивание"};
    // Starts at 1 to pass over the count line and the header. A pattern line without a CR is taken
    // whole, since find then gives npos.
    for (std::size_t i = 1; i < pattern.size(); ++i)
    {
        // "label fx fz my" becomes "label,name,fx,fz,my" with the same digits.
        std::string line = pattern[i].substr(0, pattern[i].find('\r'));
        const std::size_t blank = line.find(' ');
        const int label = std::stoi(line.substr(0, blank));
        ASSERT_GE(label, 1);
        ASSERT_LE(label, 4);
        // For "1 0.5 0.1 0.2" this gives "1,Фаска,0.5 0.1 0.2", and the loop below turns the
        // blanks that are left into commas. That order works because the names of classes 1 to 4
        // hold no blank; "Нет контакта" would be torn in two.
        std::string expected = line.substr(0, blank) + "," + names[label] + "," + line.substr(blank + 1);
        for (char& c : expected)
            c = c == ' ' ? ',' : c;
        // SplitLines cuts at the LF and leaves the CR on the line, so the expected row needs one
        // too.
        EXPECT_EQ(csv[i], expected + "\r");
    }
}

TEST_F(ExportTest, BadInputLeavesNoFile)
{
    WriteFile(Path("set.pat"), "1\r\n1 0 0 0");
    // Announces two samples but holds one, and that one lacks its last reading.
    WriteFile(Path("bad.pat"), "2\r\n1 0 0");
    WriteFile(Path("old.csv"), "old");
    struct TCase
    {
        std::vector<std::string> Args;
        int Status;
        const char* Message;
        // The same path as the -o argument, named again so that its content can be compared.
        const char* Output;
    };
    // Status 1 goes with paths that are missing or cannot be written, status 2 with refused
    // content and with an output that is the input itself.
    const TCase cases[] = {
        {{"export", "missing.pat", "-o", "new.csv"}, 1, "missing.pat: no such file", "new.csv"},
        {{"export", "bad.pat", "-o", "new.csv"}, 2, "bad.pat: refused", "new.csv"},
        {{"export", "bad.pat", "-o", "old.csv"}, 2, "bad.pat: refused", "old.csv"},
        {{"export", "set.pat", "-o", "set.pat"}, 2, "is the sample set", "set.pat"},
        {{"export", "set.pat", "-o", "no/such/folder.csv"}, 1, "does not exist", "no/such/folder.csv"},
        {{"export", "set.pat", "-o", "."}, 1, "is a folder", "."},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Args[1] + " -o " + c.Args[3]);
        // The output may be absent or a folder here, so the comparison rests on ReadFile answering
        // the same way both times for such a path.
        const std::string before = ReadFile(Path(c.Output));
        const TCliRun run = Run(c.Args);
        EXPECT_EQ(run.Status, c.Status);
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
        EXPECT_EQ(ReadFile(Path(c.Output)), before) << "the output keeps what it held";
    }
    // The cases share set.pat as input, so it must end as it began, whichever of them ran.
    EXPECT_EQ(ReadFile(Path("set.pat")), "1\r\n1 0 0 0");
}

// A 3-1-6 network whose weights are all 0: every reading is recognised as class 0.
constexpr const char* ZeroNet =
    "3\r\n+3\r\n|0\r\n|+0.000000\r\n||0.000000\r\n||0.000000\r\n|+\r\n|+0.000000\r\n"
    "||0.000000\r\n||0.000000\r\n|+\r\n|+0.000000\r\n||0.000000\r\n||0.000000\r\n|+\r\n+\r\n"
    "+1\r\n|3\r\n|+0\r\n||0\r\n||0\r\n||0\r\n||0\r\n||0\r\n|+\r\n+\r\n+6\r\n|1\r\n"
    "|+0\r\n||0\r\n||0\r\n||0\r\n|+\r\n|+0\r\n||0\r\n||0\r\n||0\r\n|+\r\n"
    "|+0\r\n||0\r\n||0\r\n||0\r\n|+\r\n|+0\r\n||0\r\n||0\r\n||0\r\n|+\r\n"
    "|+0\r\n||0\r\n||0\r\n||0\r\n|+\r\n|+0\r\n||0\r\n||0\r\n||0\r\n|+\r\n+";

TEST_F(ExportTest, EvaluateWritesTheConfusionMatrixAsCsv)
{
    WriteFile(Path("zero.img"), ZeroNet);
    struct TCase
    {
        const char* What;
        const char* Set;
        const char* Csv;
        const char* Warning; // on standard error, or ""
    };
    const TCase cases[] = {
        {"labels 0, 1, 1, 4 all recognised as 0; 7 and 255 skipped",
         "6\r\n0 0 0 0\r\n1 1 1 1\r\n1 1 1 1\r\n4 1 1 1\r\n7 1 1 1\r\n255 0 0 0",
         "label,class_name,recognised_0,recognised_1,recognised_2,recognised_3,recognised_4,support\r\n"
         "0,Нет контакта,1,0,0,0,0,1\r\n1,Фаска,2,0,0,0,0,2\r\n2,Одноточка,0,0,0,0,0,0\r\n"
         "3,Двухточка,0,0,0,0,0,0\r\n4,Заклинивание,1,0,0,0,0,1\r\n",
         "glem-cli: set.pat: warning: line 6: sample 5 has the class 7, outside 0 to 4\n"
         "glem-cli: set.pat: warning: line 7: sample 6 has the class 255, outside 0 to 4; it is read as "
         "-1\n"},
        {"no usable label: an empty matrix and a message", "2\r\n9 1 1 1\r\n200 0 0 0",
         "label,class_name,recognised_0,recognised_1,recognised_2,recognised_3,recognised_4,support\r\n"
         "0,Нет контакта,0,0,0,0,0,0\r\n1,Фаска,0,0,0,0,0,0\r\n2,Одноточка,0,0,0,0,0,0\r\n"
         "3,Двухточка,0,0,0,0,0,0\r\n4,Заклинивание,0,0,0,0,0,0\r\n",
         "glem-cli: set.pat: warning: line 2: sample 1 has the class 9, outside 0 to 4\n"
         "glem-cli: set.pat: warning: line 3: sample 2 has the class 200, outside 0 to 4; it is read as -56\n"
         "glem-cli: set.pat: warning: no sample has a class from 0 to 4; the confusion matrix is empty\n"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.What);
        WriteFile(Path("set.pat"), c.Set);
        const TCliRun run = Run({"evaluate", "zero.img", "set.pat", "--csv", "matrix.csv"});
        ASSERT_EQ(run.Status, 0) << run.Err;
        // Compared whole, so one warning too many fails as well as one missing. Skipped samples do
        // not change the status, which stays 0.
        EXPECT_EQ(run.Err, c.Warning);
        EXPECT_EQ(ReadFile(Path("matrix.csv")), c.Csv);
        EXPECT_NE(run.Out.find("confusion matrix"), std::string::npos) << "the text report still comes";
    }

    // The matrix never replaces an input, and a bad path is refused before anything is read.
    const std::string net = ReadFile(Path("zero.img"));
    EXPECT_EQ(Run({"evaluate", "zero.img", "set.pat", "--csv", "zero.img"}).Status, 2);
    EXPECT_EQ(ReadFile(Path("zero.img")), net);
    // The empty standard output below is the sign that the folder was checked before any report
    // was made.
    const TCliRun missingFolder = Run({"evaluate", "zero.img", "set.pat", "--csv", "no/matrix.csv"});
    EXPECT_EQ(missingFolder.Status, 1);
    EXPECT_EQ(missingFolder.Out, "");
}
} // namespace
