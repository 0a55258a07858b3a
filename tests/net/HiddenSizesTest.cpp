/*
 * Checks how a comma-separated list of hidden layer sizes is read, which lists are refused and for
 * what reason, and how sizes are turned back into text. The table covers single lists against a
 * largest size of 1000; the number of layers is tested apart.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "net/HiddenSizes.h"
#include "net/RecognitionSystem.h"

namespace
{
struct THiddenCase
{
    const char* Text;
    HiddenSizesCheck Result;
    std::vector<std::uint32_t> Sizes; // on HiddenSizesOk
};

TEST(HiddenSizesTest, ReadsListsAndRefusesWhatNoNetworkHas)
{
    // The limit of 1000 is itself allowed, and 0 is out of range. A number too long for any
    // integer type still counts as a number, so it is out of range too. Blanks may surround a
    // number but not replace a comma.
    const THiddenCase cases[] = {
        {"8", HiddenSizesOk, {8}},
        {"8,8", HiddenSizesOk, {8, 8}},
        {" 20 , 5,1 ", HiddenSizesOk, {20, 5, 1}},
        {"1000", HiddenSizesOk, {1000}},
        {"1001", HiddenSizesOutOfRange, {}},
        {"8,0", HiddenSizesOutOfRange, {}},
        {"99999999999999999999999", HiddenSizesOutOfRange, {}},
        {"", HiddenSizesNotNumbers, {}},
        {"8,", HiddenSizesNotNumbers, {}},
        {",8", HiddenSizesNotNumbers, {}},
        {"8,,8", HiddenSizesNotNumbers, {}},
        {"8;8", HiddenSizesNotNumbers, {}},
        {"-8", HiddenSizesNotNumbers, {}},
        {"+8", HiddenSizesNotNumbers, {}},
        {"8 8", HiddenSizesNotNumbers, {}},
        {"2.5", HiddenSizesNotNumbers, {}},
        {"abc", HiddenSizesNotNumbers, {}},
    };
    for (const THiddenCase& c : cases)
    {
        // The 7 shows both outcomes: a list that is read replaces it, and a refused one leaves it
        // there.
        std::vector<std::uint32_t> sizes = {7};
        EXPECT_EQ(ParseHiddenSizes(c.Text, 1000, sizes), c.Result) << '"' << c.Text << '"';
        EXPECT_EQ(sizes, c.Result == HiddenSizesOk ? c.Sizes : std::vector<std::uint32_t>{7}) << c.Text;
    }
}

TEST(HiddenSizesTest, RefusesMoreLayersThanANetworkMayHave)
{
    std::string text = "2";
    // Starts at 1 because the text already holds one size, so the loop ends with exactly the
    // largest number of layers.
    for (std::size_t i = 1; i < TRecognitionSystem::MaxHiddenLayers; ++i)
        text += ",2";
    std::vector<std::uint32_t> sizes;
    EXPECT_EQ(ParseHiddenSizes(text, 1000, sizes), HiddenSizesOk);
    EXPECT_EQ(sizes.size(), TRecognitionSystem::MaxHiddenLayers);
    EXPECT_EQ(ParseHiddenSizes(text + ",2", 1000, sizes), HiddenSizesTooMany);
}

TEST(HiddenSizesTest, TextsOfAList)
{
    EXPECT_EQ(HiddenSizesText({8, 8}), "8,8");
    EXPECT_EQ(HiddenSizesText({1000}), "1000");
    // The 3 inputs and 6 outputs are added around the hidden sizes.
    EXPECT_EQ(NetShapeText({8, 5}), "3-8-5-6");
    std::vector<std::uint32_t> back;
    ASSERT_EQ(ParseHiddenSizes(HiddenSizesText({3, 40, 7}), 1000, back), HiddenSizesOk);
    EXPECT_EQ(back, (std::vector<std::uint32_t>{3, 40, 7}));
}
} // namespace
