/*
 * Checks the map command, which writes the class recognised at each point of a grid over two of
 * the components fx, fz and my, with the third held fixed. ReadCsv and SplitFields turn the file
 * into rows of fields: row 0 and column 0 hold the axis values, the rest the classes. The main
 * test feeds axis values back into classify and expects the same class, so the two commands check
 * each other. The other tests pin the defaults and the refusal of bad options.
 */
#include <set>
#include <string>
#include <vector>

#include "tests/cli/CliRunner.h"

namespace
{
// Splits at each comma and knows no quoting, which is enough for numbers and axis names. Empty
// fields are kept: "a,,b" gives three fields, and an empty row gives one empty field.
std::vector<std::string> SplitFields(const std::string& row)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t comma = row.find(',', start);
        // On the last field comma is npos, and the huge length that results is cut by substr to
        // the end of the row.
        fields.push_back(row.substr(start, comma - start));
        if (comma == std::string::npos)
            return fields;
        start = comma + 1;
    }
}

// The rows of a CSV file as fields, each row checked to end in CR LF.
std::vector<std::vector<std::string>> ReadCsv(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    EXPECT_TRUE(text.ends_with("\r\n")) << "CR LF after the last row";
    std::vector<std::string> lines = SplitLines(text);
    for (std::string& line : lines)
    {
        // EXPECT is used here because an ASSERT can only stand in a function that returns void.
        // The CR is then taken off, or the last field of a row would read "1\r" and match no
        // class.
        EXPECT_EQ(line.back(), '\r');
        line.pop_back();
        rows.push_back(SplitFields(line));
    }
    return rows;
}

class MapTest : public TCliTest
{
};

TEST_F(MapTest, EveryCellIsTheClassThatClassifyGives)
{
    ASSERT_EQ(Run({"generate", "400", "--errors", "10,10,10", "-o", "set.pat"}).Status, 0);
    ASSERT_EQ(Run({"train", "set.pat", "--hidden", "8", "--max-passes", "100", "-o", "net.img"}).Status, 0);
    struct TCase
    {
        std::vector<std::string> Args;
        const char* Corner;           // the header's first field
        // The ends show the spread at work: -0.416 is -0.4 times 1.04 and -0.1592 is -0.08 times
        // 1.99, while fx with a spread of 0 keeps its plain range from 0 to 1.
        float XMin, XMax, YMin, YMax; // the ranges of the readings with the spreads
        // Together these must be 0, 1 and 2 in some order, so that the three assignments below
        // fill the whole reading.
        int X, Y, Fixed;              // the components (0 fx, 1 fz, 2 my) of the columns, rows and --at
        const char* At;
    };
    // The second case gives no --at, so the fixed component fz takes its default of 0. It also
    // writes the axis names in capitals, which must come back in lower case in the corner.
    const TCase cases[] = {
        {{"--x", "fx", "--y", "fz", "--at", "my=0.12", "--errors", "10,10,10"},
         "fz\\fx",
         0.0f,
         1.04f,
         -0.416f,
         1.04f,
         0,
         1,
         2,
         "0.12"},
        {{"--x", "MY", "--y", "Fx", "--errors", "0,0,200"},
         "fx\\my",
         -0.1592f,
         1.99f,
         0.0f,
         1.0f,
         2,
         0,
         1,
         "0"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Corner);
        std::vector<std::string> args = {"map", "net.img", "--size", "9", "-o", "map.csv"};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        const TCliRun run = Run(args);
        ASSERT_EQ(run.Status, 0) << run.Err;
        const std::vector<std::vector<std::string>> rows = ReadCsv(ReadFile(Path("map.csv")));
        // Nine points each way, plus the header row and the column of row values.
        ASSERT_EQ(rows.size(), 10u);
        ASSERT_EQ(rows[0].size(), 10u);
        EXPECT_EQ(rows[0][0], c.Corner);
        EXPECT_NEAR(std::stof(rows[0][1]), c.XMin, 1e-6f);
        EXPECT_NEAR(std::stof(rows[0][9]), c.XMax, 1e-6f);
        // Row values grow downwards: the first data row holds the lowest value and the ninth the
        // highest.
        EXPECT_NEAR(std::stof(rows[1][0]), c.YMin, 1e-6f);
        EXPECT_NEAR(std::stof(rows[9][0]), c.YMax, 1e-6f);

        std::set<std::string> classes;
        // Each cell checked starts the program once more, so steps of 2 take 25 of the 81 cells,
        // the four corners among them.
        for (std::size_t row = 1; row <= 9; row += 2)
            for (std::size_t column = 1; column <= 9; column += 2)
            {
                // The map writes each value so that it reads back as the same float.
                std::string reading[3];
                reading[c.Fixed] = c.At;
                reading[c.X] = rows[0][column];
                reading[c.Y] = rows[row][0];
                const TCliRun classify = Run({"classify", "net.img", reading[0], reading[1], reading[2]});
                ASSERT_EQ(classify.Status, 0) << classify.Err;
                // classify prints the class number, a blank and the name. One character is enough,
                // as the classes run from 0 to 4.
                EXPECT_EQ(classify.Out.substr(0, 1), rows[row][column])
                    << "at " << reading[0] << " " << reading[1] << " " << reading[2];
                classes.insert(rows[row][column]);
            }
        EXPECT_GE(classes.size(), 2u) << "a map of one class cannot show a misplaced cell";
    }
}

TEST_F(MapTest, DefaultsAreFxAgainstFzWithMyZeroOn256Points)
{
    // Only the size and the axis values are checked below, so an untrained network will do.
    ASSERT_EQ(Run({"new", "3", "-o", "net.img"}).Status, 0);
    ASSERT_EQ(Run({"map", "net.img", "-o", "map.csv"}).Status, 0);
    const std::vector<std::vector<std::string>> rows = ReadCsv(ReadFile(Path("map.csv")));
    ASSERT_EQ(rows.size(), 257u);
    EXPECT_EQ(rows[0].size(), 257u);
    EXPECT_EQ(rows[0][0], "fz\\fx");
    EXPECT_EQ(rows[0][1], "0");
    EXPECT_EQ(rows[0][256], "1");
    EXPECT_EQ(rows[1][0], "-0.4");
    EXPECT_EQ(rows[256][0], "1");
}

TEST_F(MapTest, BadOptionsAreRefusedBeforeTheFileIsWritten)
{
    ASSERT_EQ(Run({"new", "3", "-o", "net.img"}).Status, 0);
    WriteFile(Path("set.pat"), "0");
    struct TCase
    {
        std::vector<std::string> Args;
        int Status;
        const char* Message;
        // Cases that leave this out write to map.csv; the last two name a path that is itself the
        // fault.
        const char* Output = "map.csv";
    };
    // Sizes 1 and 4097 lie just outside the range, and 2147483648 is one more than a 32-bit signed
    // integer holds. With --x my and the default fz for --y, the component left over is fx, so
    // --at my=0.5 must be answered with a request for fx.
    const TCase cases[] = {
        {{"--x", "fx", "--y", "fx"}, 2, "must differ from --x"},
        {{"--x", "fy"}, 2, "--x 'fy': must be fx, fz or my"},
        {{"--at", "fz=0"}, 2, "must be my=VALUE"},
        {{"--at", "my"}, 2, "must be my=VALUE"},
        {{"--at", "my=nan"}, 2, "must be my=VALUE"},
        {{"--x", "my", "--at", "my=0.5"}, 2, "must be fx=VALUE"},
        {{"--size", "1"}, 2, "from 2 to 4096"},
        {{"--size", "4097"}, 2, "from 2 to 4096"},
        {{"--size", "-5"}, 2, "from 2 to 4096"},
        {{"--errors", "10,10"}, 2, "three whole percentages"},
        {{"--errors", "10,10,2147483648"}, 2, "three whole percentages"},
        {{}, 2, "is the network file", "net.img"},
        {{}, 1, "does not exist", "no/map.csv"},
    };
    const std::string net = ReadFile(Path("net.img"));
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Message);
        std::vector<std::string> args = {"map", "net.img", "-o", c.Output};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        const TCliRun run = Run(args);
        EXPECT_EQ(run.Status, c.Status);
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
        // No case may succeed, so map.csv must be absent after each one, whichever output the case
        // names.
        EXPECT_FALSE(FileExists(Path("map.csv")));
    }
    EXPECT_EQ(ReadFile(Path("net.img")), net);
    // A file that is not a network is refused after the options.
    const TCliRun notNet = Run({"map", "set.pat", "-o", "map.csv"});
    EXPECT_EQ(notNet.Status, 2);
    EXPECT_FALSE(FileExists(Path("map.csv")));
}
} // namespace
