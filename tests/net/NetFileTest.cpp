/*
 * Checks the text in which a NetBP is written to and read from a file. One known text is both the
 * output expected of Format and WriteToFile and the input of Parse and ReadFromFile; larger
 * networks are checked by reading their own text back or by building it a second way. Later tests
 * use damaged texts, bad paths and non-finite values, and check the result code together with what
 * must hold afterwards: no layers after a refused text, the old file after a failed write.
 * NetFixture resets the global parameters before each test.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "NetFixture.h"
#include "common/FileError.h"
#include "common/NumberText.h"
#include "common/TextFile.h"
#include "net/NetBP.h"
#include "tests/TempFolder.h"

namespace
{
const std::string ExampleFile = "2\r\n+1\r\n|0\r\n|+0.000000\r\n||1.000000\r\n||0.000000\r\n|+\r\n+\r\n"
                                "+1\r\n|1\r\n|+1.000000\r\n||0.761594\r\n||0.000000\r\n||0.500000\r\n|+\r\n+";

class NetFileTest : public NetFixture
{
  protected:
    // Two layers of one neuron, weight 0.5, after one computation on the input 1.0 under tanh.
    static void BuildExample(NetBP& net)
    {
        ASSERT_EQ(net.Connect(), 0);
        net.GetLayer(1)->SetWeight(0, 0, 0.5f);
        const float input = 1.0f;
        net.SetInput(&input);
        net.Compute();
    }
};

TEST_F(NetFileTest, ExampleNetworkIsWrittenByteForByte)
{
    // The kind is a global, so it must be set before BuildExample computes the outputs that the
    // text records.
    SetActivationKind(1);
    NetBP net{1, 1};
    BuildExample(net);
    EXPECT_EQ(net.Format(), ExampleFile);
    TTempFolder dir;
    ASSERT_EQ(net.WriteToFile(dir.File("example.img")), FileOk);
    EXPECT_EQ(TTempFolder::Read(dir.File("example.img")), ExampleFile);
}

TEST_F(NetFileTest, ExampleReadsBackWithAnyLineEnds)
{
    std::string lf = ExampleFile;
    lf.erase(std::remove(lf.begin(), lf.end(), '\r'), lf.end());
    // Blank space before the first count and after the last + is accepted, as are bare '\n' ends;
    // further text after the network is refused in a later test.
    for (const std::string& text : {ExampleFile, ExampleFile + "\r\n", lf, lf + "\n", "  " + lf + "\n\n"})
    {
        NetBP net;
        ASSERT_EQ(net.Parse(text), FileOk) << text;
        ASSERT_EQ(net.LayerCount, 2u);
        EXPECT_EQ(net.GetLayer(0)->NeuronCount, 1u);
        EXPECT_EQ(net.GetLayer(0)->InputCount, 0u);
        EXPECT_EQ(net.GetLayer(0)->GetOutput(0), 1.0f);
        EXPECT_EQ(net.GetLayer(1)->InputCount, 1u);
        EXPECT_EQ(net.GetLayer(1)->GetWeight(0, 0), 0.5f);
        // The result is the float nearest to the six printed decimals, not tanh(1.0) itself, so
        // the comparison can be exact.
        EXPECT_EQ(net.GetLayer(1)->GetOutput(0), 0.761594f);
        // The text has no line for weight changes or steps left; both are zero in a network just
        // read.
        EXPECT_EQ(net.GetLayer(1)->GetWeightChange(0, 0), 0.0f);
        EXPECT_EQ(net.GetStepsLeft(), 0);
        EXPECT_EQ(net.Format(), ExampleFile);
    }
}

TEST_F(NetFileTest, StartUpNetworkTakes13046Lines)
{
    NetBP net{3, 1000, 6};
    ASSERT_EQ(net.Connect(), 0);
    net.RandomizeWeights(1.0f);
    const std::string text = net.Format();
    // One line for the layer count, then 3 lines a layer and 4 a neuron plus one for each of its
    // inputs: 1 + (3 + 3 * 4) + (3 + 1000 * 7) + (3 + 6 * 1004) = 13046. Line ends stand only
    // between lines, hence one fewer '\r'.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n') + 1, 13046);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 13045);
    EXPECT_NE(text.back(), '\n');

    NetBP copy;
    ASSERT_EQ(copy.Parse(text), FileOk);
    // Texts are compared, not weights, because the copy's weights are rounded to six decimals.
    EXPECT_EQ(copy.Format(), text) << "six decimals read back write the same text";
}

// The text of a large network, with values whose "%f" runs to forty digits among ordinary ones, against
// the same lines made one by one with snprintf: the writer gathers its lines in blocks, and no block
// boundary may lose, repeat or cut a line.
TEST_F(NetFileTest, EveryLineIsWhatPrintfMakesOfIt)
{
    NetBP net{3, 1000, 6};
    ASSERT_EQ(net.Connect(), 0);
    net.RandomizeWeights(1.0f);
    // 3.0e38f prints 39 digits before the point, 1.0e-45f prints as 0.000000, -0.0f keeps its sign
    // and 9.9999995e-7f rounds up to 0.000001.
    const float unusual[] = {3.0e38f, -1.5e30f, 1.0e-45f, -0.0f, 9.9999995e-7f, -123456.789f};
    LayerBP* hidden = net.GetLayer(1);
    LayerBP* output = net.GetLayer(2);
    for (std::uint32_t i = 0; i < 40; ++i)
    {
        // The strides 17, 29 and 23 scatter the odd lengths through the text, so that long lines
        // fall at many different offsets within the writer's blocks.
        hidden->SetWeight(i * 17 % 1000, i % 3, unusual[i % 6]);
        output->SetWeight(i % 6, i * 29 % 1000, unusual[(i + 3) % 6]);
        hidden->SetSum(i * 23 % 1000, unusual[(i + 1) % 6]);
    }
    auto line = [](std::string& text, const char* marker, float value) {
        // The longest finite float takes a sign, 39 digits, a point, 6 decimals and the final
        // null, 48 characters in all, so 64 never cuts a line.
        char printed[64];
        std::snprintf(printed, sizeof printed, "%f", static_cast<double>(value));
        text += "\r\n";
        text += marker;
        text += printed;
    };
    // Each later line brings its own "\r\n" in front, which leaves the text without a final line
    // end, as Format does.
    std::string expected = "3";
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        const LayerBP* layer = net.GetLayer(i);
        expected +=
            "\r\n+" + std::to_string(layer->NeuronCount) + "\r\n|" + std::to_string(layer->InputCount);
        for (std::uint32_t j = 0; j < layer->NeuronCount; ++j)
        {
            line(expected, "|+", layer->GetSum(j));
            line(expected, "||", layer->GetOutput(j));
            line(expected, "||", layer->GetDelta(j));
            for (std::uint32_t k = 0; k < layer->InputCount; ++k)
                line(expected, "||", layer->GetWeight(j, k));
            expected += "\r\n|+";
        }
        expected += "\r\n+";
    }
    EXPECT_EQ(net.Format(), expected);
}

TEST_F(NetFileTest, SmallWeightsComeBackAsZero)
{
    NetBP net{1, 1};
    ASSERT_EQ(net.Connect(), 0);
    // Anything below half of the sixth decimal, 0.0000005, prints as 0.000000, so the loss is
    // expected here.
    net.GetLayer(1)->SetWeight(0, 0, 0.0000004f);
    NetBP copy;
    ASSERT_EQ(copy.Parse(net.Format()), FileOk);
    EXPECT_EQ(copy.GetLayer(1)->GetWeight(0, 0), 0.0f);
}

struct TRefusedCase
{
    const char* Why;
    std::string Text;
};

TEST_F(NetFileTest, IncompleteOrContradictoryFilesAreRefused)
{
    // The cut falls before the last neuron's only weight: its sum, output and delta are there, but
    // the weight and both closing marks are not.
    const std::string cut = ExampleFile.substr(0, ExampleFile.find("||0.500000"));
    // Most texts break one rule and are otherwise well formed, so a missing check shows as its own
    // failure. 4000000000 still fits in 32 bits and has to be refused by comparing it with the
    // length of the text; 99999999999 does not fit, and cut to 32 bits it would become 1215752191.
    const TRefusedCase cases[] = {
        {"empty", ""},
        {"no layers", "0"},
        {"not a number", "x\r\n+1"},
        {"ends in a neuron", cut},
        {"ends before the last layer's end", ExampleFile.substr(0, ExampleFile.size() - 1)},
        {"layer 0 with inputs", "1\r\n+1\r\n|2\r\n|+0.0\r\n||0.0\r\n||0.0\r\n||1.0\r\n||1.0\r\n|+\r\n+"},
        {"inputs differ from the previous layer", "2\r\n+1\r\n|0\r\n|+0\r\n||0\r\n||0\r\n|+\r\n+\r\n+1\r\n|"
                                                  "2\r\n|+0\r\n||0\r\n||0\r\n||0\r\n||0\r\n|+\r\n+"},
        {"an empty layer", "2\r\n+1\r\n|0\r\n|+0\r\n||0\r\n||0\r\n|+\r\n+\r\n+0\r\n|1\r\n+"},
        {"a value that is not a number", "1\r\n+1\r\n|0\r\n|+abc\r\n||0\r\n||0\r\n|+\r\n+"},
        {"text after the network", ExampleFile + "\r\n+1"},
        {"layers the text cannot hold", "4000000000\r\n+1\r\n|0"},
        {"neurons the text cannot hold", "1\r\n+4000000000\r\n|0\r\n|+0\r\n||0\r\n||0\r\n|+\r\n+"},
        {"a million neurons in a short text", "1\r\n+1000000\r\n|0\r\n|+0\r\n||0\r\n||0\r\n|+\r\n+"},
        {"a count beyond 32 bits", "1\r\n+99999999999\r\n|0\r\n|+0\r\n||0\r\n||0\r\n|+\r\n+"},
    };
    for (const TRefusedCase& c : cases)
    {
        NetBP net;
        EXPECT_EQ(net.Parse(c.Text), FileRefused) << c.Why;
        // A refusal leaves the object marked as failed and without layers, even where the first
        // layer was read in full before the error.
        EXPECT_TRUE(net.Failed) << c.Why;
        EXPECT_EQ(net.LayerCount, 0u) << c.Why;
        EXPECT_EQ(net.GetLayer(0), nullptr) << c.Why;
    }
}

TEST_F(NetFileTest, ReadingIntoANetworkWithLayersIsRefused)
{
    NetBP net{1, 1};
    // The text is sound and the network not even connected; having layers already is enough for
    // the refusal, which shares its code with a file that cannot be opened.
    EXPECT_EQ(net.Parse(ExampleFile), FileCannotOpen);
    TTempFolder dir;
    EXPECT_EQ(net.ReadFromFile(dir.Write("example.img", ExampleFile)), FileCannotOpen);
}

TEST_F(NetFileTest, FileErrorsAreReported)
{
    TTempFolder dir;
    NetBP net{1, 1};
    ASSERT_EQ(net.Connect(), 0);
    EXPECT_EQ(net.WriteToFile(dir.File("missing/folder.img")), FileCannotOpen);
    EXPECT_EQ(net.WriteToFile(dir.Path().string()), FileCannotOpen) << "a folder is not replaced";
    EXPECT_EQ(net.WriteToFile(dir.File(std::string(300, 'n'))), FilePathTooLong);

    NetBP missing;
    EXPECT_EQ(missing.ReadFromFile(dir.File("none.img")), FileCannotOpen);
    // A file that is not there leaves the network unmarked, unlike a text that was read and
    // refused.
    EXPECT_FALSE(missing.Failed);
    NetBP folder;
    EXPECT_EQ(folder.ReadFromFile(dir.Path().string()), FileRefused);
}

TEST_F(NetFileTest, AFailedWriteKeepsTheOldFile)
{
    if (!TTempFolder::ReadOnlyFoldersRefuseWrites())
        GTEST_SKIP() << "read-only folders do not refuse writes here (the super-user, or Windows, where the "
                        "attribute only marks a folder for the shell)";
    TTempFolder dir;
    const std::string path = dir.Write("kept.img", ExampleFile);
    // Only the folder loses its write permission. The write is still expected to fail, which holds
    // only if it needs to create an entry in the folder rather than overwrite the old file in
    // place.
    std::filesystem::permissions(dir.Path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    NetBP net{3, 2, 6};
    const int result = net.WriteToFile(path);
    // Permissions come back before any check, so that a failed one cannot leave behind a folder
    // whose contents cannot be deleted.
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(result, FileCannotOpen);
    EXPECT_EQ(TTempFolder::Read(path), ExampleFile);
}

// "%f" writes infinity and NaN as words no reader takes back: such a network is refused with the reason,
// wherever the value sits, and the old file stays.
TEST_F(NetFileTest, NonFiniteValuesAreNotWritten)
{
    struct Case
    {
        const char* name;
        void (*spoil)(NetBP& net);
    };
    // Several values sit in the last place of their row, such as weight (1, 2) of a layer with two
    // neurons and three inputs, so a scan that stops one short misses them.
    const Case cases[] = {
        {"an infinite weight", [](NetBP& net) { net.GetLayer(1)->SetWeight(1, 2, INFINITY); }},
        {"a NaN weight", [](NetBP& net) { net.GetLayer(2)->SetWeight(5, 1, NAN); }},
        {"a negative infinite sum", [](NetBP& net) { net.GetLayer(2)->SetSum(0, -INFINITY); }},
        {"a NaN output", [](NetBP& net) { net.GetLayer(1)->SetOutput(1, NAN); }},
        {"a NaN delta of an input neuron", [](NetBP& net) { net.GetLayer(0)->SetDelta(2, NAN); }},
    };
    TTempFolder dir;
    const std::string path = dir.Write("kept.img", ExampleFile);
    for (const Case& c : cases)
    {
        NetBP net{3, 2, 6};
        // The sound network is written first; this proves that the spoiled value alone causes the
        // refusal, and gives the file the contents that must survive it.
        ASSERT_EQ(net.WriteToFile(path), FileOk) << c.name;
        c.spoil(net);
        EXPECT_EQ(net.WriteToFile(path), FileRefused) << c.name;
        // The reason is asked for before the next file call, as it describes the last error.
        EXPECT_EQ(LastFileError().Problem, FileProblem::NonFiniteValue) << c.name;
        NetBP back;
        EXPECT_EQ(back.ReadFromFile(path), FileOk) << c.name;
    }
}
} // namespace
