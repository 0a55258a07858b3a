/*
 * Checks the grids that the map command writes as CSV, either the recognised class or the output
 * of one neuron at each point. The first row of a grid holds the x values and the first column the
 * y values, and the tests feed these back into classify or into a formula to get the value each
 * cell should have. ReadCsv and SplitFields turn the file into rows of text fields for that. Other
 * tests cover the default axes and the options that must be refused without writing a file.
 */
#include <cmath>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "tests/cli/CliRunner.h"

namespace
{
// Cuts at every comma and knows no quoting, which is enough for grids of numbers and short names.
// Empty fields are kept: "a,,b" gives three fields, and an empty row gives one empty field.
std::vector<std::string> SplitFields(const std::string& row)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t comma = row.find(',', start);
        // At the last field comma is npos, and the huge count that results is cut by substr to
        // what is left. For "1,23" the first turn takes "1" and the second, from position 2, takes
        // "23".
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
    // EXPECT and not ASSERT, since a fatal assertion returns without a value and cannot stand in a
    // function that returns one.
    EXPECT_TRUE(text.ends_with("\r\n")) << "CR LF after the last row";
    std::vector<std::string> lines = SplitLines(text);
    for (std::string& line : lines)
    {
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
    // A trained network is needed so that the grid holds several classes; the check on
    // classes.size() at the end of each case depends on it.
    ASSERT_EQ(Run({"train", "set.pat", "--hidden", "8", "--max-passes", "100", "-o", "net.img"}).Status, 0);
    struct TCase
    {
        std::vector<std::string> Args;
        const char* Corner;           // the header's first field
        float XMin, XMax, YMin, YMax; // the ranges of the readings with the spreads
        int X, Y, Fixed;              // the components (0 fx, 1 fz, 2 my) of the columns, rows and --at
        const char* At;
    };
    // A spread scales both ends of a range: with 10 percent, fz goes from -0.4 and 1 to -0.416 and
    // 1.04, while the lower end of fx stays at 0. The second case puts my across and fx down, so a
    // program that ignored the order of the axes would fail. It also shows that names are taken in
    // capitals but written in small letters, and that the third component is 0 without --at.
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
        // Nine points and one header field in each direction.
        ASSERT_EQ(rows.size(), 10u);
        ASSERT_EQ(rows[0].size(), 10u);
        EXPECT_EQ(rows[0][0], c.Corner);
        EXPECT_NEAR(std::stof(rows[0][1]), c.XMin, 1e-6f);
        EXPECT_NEAR(std::stof(rows[0][9]), c.XMax, 1e-6f);
        EXPECT_NEAR(std::stof(rows[1][0]), c.YMin, 1e-6f);
        EXPECT_NEAR(std::stof(rows[9][0]), c.YMax, 1e-6f);

        std::set<std::string> classes;
        // Steps of two visit 25 of the 81 cells, both ends of each axis included, as each cell
        // checked costs a run of the program.
        for (std::size_t row = 1; row <= 9; row += 2)
            for (std::size_t column = 1; column <= 9; column += 2)
            {
                // The map writes each value so that it reads back as the same float.
                std::string reading[3];
                // classify takes fx, fz and my in that order, whatever the axes are, so each value
                // is stored under its component number. X, Y and Fixed must be 0, 1 and 2 in some
                // order, or a slot would stay empty. In the second case the reading is the row's
                // fx, then "0", then the column's my.
                reading[c.Fixed] = c.At;
                reading[c.X] = rows[0][column];
                reading[c.Y] = rows[row][0];
                const TCliRun classify = Run({"classify", "net.img", reading[0], reading[1], reading[2]});
                ASSERT_EQ(classify.Status, 0) << classify.Err;
                EXPECT_EQ(classify.Out.substr(0, 1), rows[row][column])
                    << "at " << reading[0] << " " << reading[1] << " " << reading[2];
                classes.insert(rows[row][column]);
            }
        EXPECT_GE(classes.size(), 2u) << "a map of one class cannot show a misplaced cell";
    }
}

TEST_F(MapTest, DefaultsAreFxAgainstFzWithMyZeroOn256Points)
{
    ASSERT_EQ(Run({"new", "3", "-o", "net.img"}).Status, 0);
    ASSERT_EQ(Run({"map", "net.img", "-o", "map.csv"}).Status, 0);
    const std::vector<std::vector<std::string>> rows = ReadCsv(ReadFile(Path("map.csv")));
    // 256 points and the header. The first and last points lie exactly on the ends of the range,
    // and they are compared as text, so "1" must not become "1.000000".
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
        // Used by the cases that give only three values; the last two name an output that is
        // itself the reason for the refusal.
        const char* Output = "map.csv";
    };
    // --at accepts only the component that neither axis uses. With fx and fz as the default axes
    // that is my; with --x my the rows stay at fz, so fx is left. The sizes 1 and 4097 lie just
    // outside the limits, and 2147483648 is one more than a signed 32-bit number can hold.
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
        // Nothing in this test ever writes map.csv with success, so the check needs no cleaning up
        // between cases.
        EXPECT_FALSE(FileExists(Path("map.csv")));
    }
    EXPECT_EQ(ReadFile(Path("net.img")), net);
    // A file that is not a network is refused after the options.
    const TCliRun notNet = Run({"map", "set.pat", "-o", "map.csv"});
    EXPECT_EQ(notNet.Status, 2);
    EXPECT_FALSE(FileExists(Path("map.csv")));
}
} // namespace

namespace
{
// A 3-1-6 network in its file: the hidden neuron weighs Fx by 0.5 and nothing else, so its output is
// tanh(Fx); output p weighs the hidden neuron by p / 4, so its output is tanh(p / 2 * tanh(Fx)): every sum is
// twice the weighted inputs.
std::string KnownNetworkFile()
{
    // The text begins with the number of layers. Each layer then gives its neuron count after "+",
    // the number of weights per neuron after "|", its neurons, and a closing "+".
    std::string text = "3\r\n";
    // Appends one neuron to text, which is captured by reference: three zero values, then one line
    // for each weight. The number of weights passed must match the count written for the layer.
    // Input neurons pass an empty list.
    const auto neuron = [&](std::initializer_list<const char*> weights) {
        text += "|+0.000000\r\n||0.000000\r\n||0.000000\r\n";
        for (const char* weight : weights)
            text += std::string("||") + weight + "\r\n";
        text += "|+\r\n";
    };
    text += "+3\r\n|0\r\n";
    for (int i = 0; i < 3; ++i)
        neuron({});
    text += "+\r\n+1\r\n|3\r\n";
    neuron({"0.500000", "0.000000", "0.000000"});
    text += "+\r\n+6\r\n|1\r\n";
    for (const char* weight : {"0.000000", "0.250000", "0.500000", "0.750000", "1.000000", "1.250000"})
        neuron({weight});
    text += "+";
    return text;
}

TEST_F(MapTest, NeuronMapsHoldTheNeuronsOutputAtEachPoint)
{
    WriteFile(Path("known.img"), KnownNetworkFile());
    struct TCase
    {
        const char* Neuron;
        float Factor; // the output is tanh(Factor * tanh(fx)), or tanh(fx) for 0
    };
    // Neuron 2:3 has the weight 0.75, and doubling the sum makes the factor 1.5: at fx = 1 the
    // output is tanh(1.5 * 0.7616), about 0.815. The factor 0 is taken as the mark of the hidden
    // neuron, so output 2:0, whose weight is 0, is marked by a negative factor and expected to be
    // 0 everywhere.
    for (const TCase& c : {TCase{"1:0", 0.0f}, TCase{"2:3", 1.5f}, TCase{"2:0", -1.0f}})
    {
        SCOPED_TRACE(c.Neuron);
        // fz is held at 0.3 and not at 0, so that mixing it up with fx would change the output.
        // Neither fz nor my has any weight in this network.
        const TCliRun run = Run({"map", "known.img", "--neuron", c.Neuron, "--size", "5", "--x", "fx", "--y",
                                 "my", "--at", "fz=0.3", "-o", "neuron.csv"});
        ASSERT_EQ(run.Status, 0) << run.Err;
        const std::vector<std::vector<std::string>> rows = ReadCsv(ReadFile(Path("neuron.csv")));
        ASSERT_EQ(rows.size(), 6u);
        EXPECT_EQ(rows[0][0], "my\\fx");
        for (std::size_t row = 1; row <= 5; ++row)
        {
            ASSERT_EQ(rows[row].size(), 6u);
            for (std::size_t column = 1; column <= 5; ++column)
            {
                const double fx = std::stod(rows[0][column]);
                const double expected = c.Factor == 0.0f  ? std::tanh(fx)
                                        : c.Factor < 0.0f ? 0.0
                                                          : std::tanh(c.Factor * std::tanh(fx));
                EXPECT_NEAR(std::stod(rows[row][column]), expected, 1e-6) << "fx " << fx;
            }
        }
        // Column 0 of the grid is fx = 0, where every output is 0 exactly.
        EXPECT_EQ(rows[3][1], "0");
    }
}

TEST_F(MapTest, ANeuronThatIsNotThereIsRefusedAndNothingIsWritten)
{
    WriteFile(Path("known.img"), KnownNetworkFile());
    // The input layer is layer 0 and has no map, so "0:0" is refused like a malformed name.
    // Indexes count from 0: the single hidden neuron is 1:0, and the last output is 2:5.
    // 4294967296 is 2 to the power 32, which would wrap to 0 in 32 bits, so it must be refused as
    // a number and not cut down.
    const std::pair<const char*, const char*> cases[] = {
        {"0:0", "must be LAYER:INDEX"},
        {"1", "must be LAYER:INDEX"},
        {"1:x", "must be LAYER:INDEX"},
        {"-1:0", "must be LAYER:INDEX"},
        {"1:1", "the network 3-1-6 has no such neuron"},
        {"3:0", "LAYER from 1 to 2"},
        {"2:6", "INDEX below the layer's size"},
        {"4294967296:0", "must be LAYER:INDEX"},
    };
    for (const auto& [neuron, message] : cases)
    {
        SCOPED_TRACE(neuron);
        const TCliRun run = Run({"map", "known.img", "--neuron", neuron, "-o", "neuron.csv"});
        EXPECT_EQ(run.Status, 2);
        EXPECT_NE(run.Err.find(message), std::string::npos) << run.Err;
        EXPECT_FALSE(FileExists(Path("neuron.csv")));
    }
}
} // namespace
