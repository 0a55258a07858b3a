// The network file reader and writer against crafted files and a disk that fills up mid-save, through
// the recognition system that the program uses.
#include <gtest/gtest.h>

#include "AllocationWatch.h"
#include "HostileFiles.h"
#include "common/Random.h"
#include "common/TextFile.h"
#include "net/NetParams.h"
#include "net/RecognitionNet.h"
#include "net/RecognitionSystem.h"

namespace
{
class NetFileRobustnessTest : public THostileFileTest
{
  protected:
    // A small trained-looking network with a file name, as the user has it before opening a hostile file.
    void SetUp() override
    {
        THostileFileTest::SetUp();
        ResetNetParams();
        SetRandomState(InitialRandomState);
        ASSERT_EQ(System.NewNet(4), 0);
        BeforePath = (Folder / "before.img").string();
        ASSERT_EQ(System.SaveNet(BeforePath), FileOk);
        Before = System.GetNet();
        BeforeText = Before->Format();
    }

    void ExpectUnchanged(const std::string& what) const
    {
        EXPECT_EQ(System.GetNet(), Before) << what;
        EXPECT_EQ(System.GetNetFileName(), BeforePath) << what;
        EXPECT_EQ(System.GetNet()->Format(), BeforeText) << what;
        EXPECT_TRUE(System.GetNet()->IsUsable()) << what;
    }

    TRecognitionSystem System;
    const TRecognitionNet* Before = nullptr;
    std::string BeforePath, BeforeText;
};

// The lines of one layer: its counts, then per neuron Sum, Output, Delta, the weights and the end mark.
std::string Layer(std::uint32_t neurons, std::uint32_t inputs, const char* value = "0.5")
{
    std::string text = "\r\n+" + std::to_string(neurons) + "\r\n|" + std::to_string(inputs);
    for (std::uint32_t j = 0; j < neurons; ++j)
    {
        text += "\r\n|+0.0\r\n||0.0\r\n||0.0";
        for (std::uint32_t k = 0; k < inputs; ++k)
            text += std::string("\r\n||") + value;
        text += "\r\n|+";
    }
    return text + "\r\n+";
}

// A network of many layers of one neuron each: the most layers a text of its size can hold.
std::string ThinChain(std::uint32_t layers)
{
    std::string text = std::to_string(layers) + Layer(1, 0);
    for (std::uint32_t i = 1; i < layers; ++i)
        text += Layer(1, 1);
    return text;
}
} // namespace

// Every crafted file is refused, the installed network stays as it was, and no file makes the reader
// loop over a count it cannot hold or ask for more memory than a small multiple of the file's size.
TEST_F(NetFileRobustnessTest, CraftedFilesAreRefusedAndKeepTheInstalledNetwork)
{
    const std::string usable = "3" + Layer(3, 0) + Layer(2, 3) + Layer(6, 2);
    std::string withNul = usable;
    withNul[withNul.size() / 2] = '\0';
    struct Case
    {
        const char* name;
        std::string path;
        int result;
    };
    const Case cases[] = {
        {"a layer count of 4294967295", Put("layers.img", "4294967295" + Layer(3, 0)), FileRefused},
        {"a layer of 10^9 neurons in a 40-byte file",
         Put("neurons.img", "3\r\n+1000000000\r\n|0\r\n|+0\r\n||0\r\n||0\r\n|+\r\n+"), FileRefused},
        {"a hidden layer of 10^9 neurons",
         Put("hidden.img", "3" + Layer(3, 0) + "\r\n+1000000000\r\n|3\r\n|+0\r\n||0\r\n||0\r\n||0\r\n|+"),
         FileRefused},
        {"an input count other than the previous layer's size",
         Put("contradiction.img", "3" + Layer(3, 0) + Layer(2, 4) + Layer(6, 2)), FileRefused},
        {"a first layer with inputs", Put("inputlayer.img", "2" + Layer(3, 1) + Layer(6, 3)), FileRefused},
        {"a file that ends inside a neuron", Put("truncated.img", usable.substr(0, usable.size() - 40)),
         FileRefused},
        {"two inputs", Put("twoinputs.img", "3" + Layer(2, 0) + Layer(2, 2) + Layer(6, 2)), FileRefused},
        {"five outputs", Put("fiveoutputs.img", "3" + Layer(3, 0) + Layer(2, 3) + Layer(5, 2)), FileRefused},
        {"a layer count of a megabyte of digits", Put("digits.img", MegabyteOf('7')), FileRefused},
        {"a neuron count of a megabyte of digits", Put("longcount.img", MegabyteOf('1', "3\r\n+")),
         FileRefused},
        {"a weight of a megabyte of digits",
         Put("longweight.img",
             MegabyteOf('3', "3" + Layer(3, 0) + "\r\n+2\r\n|3\r\n|+0.0\r\n||0.0\r\n||0.0\r\n||")),
         FileRefused},
        {"a megabyte of letters after the count", Put("letters.img", MegabyteOf('x', "3\r\n")), FileRefused},
        {"a NUL byte in the middle", Put("nul.img", withNul), FileRefused},
        {"a weight beyond the float range",
         Put("overflow.img", "3" + Layer(3, 0) + Layer(2, 3, "1e39") + Layer(6, 2)), FileRefused},
        {"a chain of 5000 layers of one neuron", Put("chain.img", ThinChain(5000)), FileRefused},
        {"an empty file", Put("empty.img", ""), FileRefused},
        {"a folder", Folder.string(), FileRefused},
        {"/dev/zero", "/dev/zero", FileRefused},
        {"a missing file", (Folder / "missing.img").string(), FileCannotOpen},
    };
    for (const Case& c : cases)
    {
        const std::size_t fileSize = c.path.rfind("/dev/", 0) == 0 ? 0 : FileBytes(c.path).size();
        TAllocationWatch watch;
        EXPECT_EQ(System.OpenNet(c.path), c.result) << c.name;
        EXPECT_LE(watch.LargestRequest(), 2 * fileSize + 65536) << c.name;
        EXPECT_LE(watch.PeakBytes(), 16 * fileSize + (1u << 20)) << c.name;
        ExpectUnchanged(c.name);
    }
    // The same network without the fault is taken, so each case above fails on its fault alone.
    EXPECT_EQ(System.OpenNet(Put("usable.img", usable)), FileOk);
}

// A disk that fills up while a network of 1000 hidden neurons is saved over an existing file: the
// writer reports failure, the old file is intact byte for byte, and no temporary file is left beside it.
TEST_F(NetFileRobustnessTest, FailedSaveKeepsTheOldFile)
{
    if (!FileSizeLimitsHold)
        GTEST_SKIP() << NoFileSizeLimits;
    ASSERT_EQ(System.NewNet(1000), 0);
    const std::string bigText = System.GetNet()->Format();
    ASSERT_GT(bigText.size(), 100000u);
    ExpectFailedSavesKeepTheFile(BeforePath, {0, 4096, bigText.size() - 1}, [&] {
        const int saved = System.SaveNet(BeforePath);
        return saved | (System.GetNetFileName().empty() ? 0 : 64);
    });
    // With room for the whole file the same save goes through, so the limit is what failed it above.
    EXPECT_EQ(RunWithFileSizeLimit(bigText.size(), [&] { return System.SaveNet(BeforePath); }), FileOk);
    EXPECT_EQ(FileBytes(BeforePath), bigText);
    EXPECT_EQ(Listing(), std::vector<std::string>{"before.img"});
    // A network of the program's own size is well inside what the reader accepts.
    EXPECT_EQ(System.OpenNet(BeforePath), FileOk);
}
