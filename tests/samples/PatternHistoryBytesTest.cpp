#include "samples/PatternHistoryBytes.h"

#include <string>
#include <vector>

#include "SamplesFixture.h"
#include "common/TextFile.h"
#include "samples/LearnPattern.h"

namespace
{
using PatternHistoryBytesTest = SamplesFixture;

std::string Text(const std::vector<std::uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}
} // namespace

class PatternHistoryReloadTest : public PatternHistoryBytesTest
{
  protected:
    // What a reload does: the set comes back from its file text under its name, then its mark, then the
    // kept history.
    HistoryBytesResult Reload(const std::string& bytes)
    {
        const std::string text = LearnPattern.Format();
        const bool modified = LearnPattern.IsModified();
        LearnPattern.Clear();
        const std::string path = PathOf("restored.pat");
        WriteBytes(path, text);
        EXPECT_EQ(LearnPattern.LoadFromFile(path), FileOk);
        LearnPattern.RestoreModified(modified);
        return LearnPattern.RestoreHistory(bytes);
    }
};

TEST_F(PatternHistoryReloadTest, EveryKindOfStepUndoesAndRedoesAfterAReloadByteForByte)
{
    // Readings that six decimals hold exactly, as the set's file text gives them back.
    for (int i = 0; i < 6; ++i)
        LearnPattern.Add(
            Sample(static_cast<std::int8_t>(i % 5), 0.125f * static_cast<float>(i), -0.5f, 0.25f));
    ASSERT_EQ(LearnPattern.SaveToFile(PathOf("saved.pat")), FileOk);
    std::vector<std::string> states = {LearnPattern.Format()};
    LearnPattern.Add(Sample(2, 0.75f, 0.5f, -1.0f));
    states.push_back(LearnPattern.Format());
    ASSERT_EQ(LearnPattern.Delete({0, 3}), EditOk);
    states.push_back(LearnPattern.Format());
    ASSERT_EQ(LearnPattern.Relabel({1, 2}, 4), EditOk);
    states.push_back(LearnPattern.Format());
    ASSERT_EQ(LearnPattern.Generate(5, {true, true}), GenerateOk);
    states.push_back(LearnPattern.Format());
    ASSERT_EQ(LearnPattern.Generate(4), GenerateOk);
    states.push_back(LearnPattern.Format());
    // One step undone, so that the history has one to redo as well.
    ASSERT_TRUE(LearnPattern.Undo());

    const std::vector<std::uint8_t> bytes = LearnPattern.HistoryBytes({});
    ASSERT_EQ(Reload(Text(bytes)), HistoryOk);
    EXPECT_EQ(LearnPattern.Format(), states[4]);
    ASSERT_TRUE(LearnPattern.Redo());
    EXPECT_EQ(LearnPattern.Format(), states[5]);
    for (std::size_t i = states.size() - 1; i-- > 0;)
    {
        ASSERT_TRUE(LearnPattern.Undo()) << i;
        EXPECT_EQ(LearnPattern.Format(), states[i]) << i;
    }
    // Back at the file's content, the set counts as saved again, under the file's name.
    EXPECT_FALSE(LearnPattern.IsModified());
    EXPECT_EQ(LearnPattern.GetFileName(), PathOf("restored.pat"));
    ASSERT_EQ(LearnPattern.SaveToFile(PathOf("undone.pat")), FileOk);
    EXPECT_EQ(FileBytes(PathOf("undone.pat")), FileBytes(PathOf("saved.pat")));
}

TEST_F(PatternHistoryReloadTest, TheBoundKeepsTheStepsNearestTheSet)
{
    for (int i = 0; i < 150; ++i)
        LearnPattern.Add(Sample(1, 0.5f, static_cast<float>(i), 0.0f));
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(LearnPattern.Undo());
    struct TCase
    {
        THistoryBound Bound;
        std::size_t Undo, Redo;
    } cases[] = {
        {{}, 100, 0},                            // the latest 100 done steps fill the bound
        {{50, 1000}, 50, 0},                     // fewer steps
        {{150, 1000}, 140, 10},                  // room left for the steps that redo
        {{150, 5}, 140, 5},                      // each undone Append holds its sample, a done one none
        {{THistoryBound{}.MaxSteps, 0}, 100, 0}, // done Appends hold no samples
    };
    const std::string set = LearnPattern.Format();
    const std::vector<std::uint8_t> all = LearnPattern.HistoryBytes({500, 1 << 20});
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Bound.MaxSteps * 10000 + c.Bound.MaxSamples);
        ASSERT_EQ(LearnPattern.RestoreHistory(Text(LearnPattern.HistoryBytes(c.Bound))), HistoryOk);
        EXPECT_EQ(LearnPattern.Format(), set);
        std::size_t undone = 0, redone = 0;
        while (LearnPattern.Undo())
            ++undone;
        while (LearnPattern.Redo())
            ++redone;
        for (std::size_t i = 0; i < redone - undone; ++i)
            ASSERT_TRUE(LearnPattern.Undo());
        EXPECT_EQ(undone, c.Undo);
        EXPECT_EQ(redone - undone, c.Redo);
        EXPECT_EQ(LearnPattern.Format(), set);
        ASSERT_EQ(LearnPattern.RestoreHistory(Text(all)), HistoryOk);
    }
}

TEST_F(PatternHistoryReloadTest, DamagedOrForeignBytesChangeNothing)
{
    for (int i = 0; i < 4; ++i)
        LearnPattern.Add(Sample(3, 0.5f * static_cast<float>(i), 0.25f, 0.0f));
    ASSERT_EQ(LearnPattern.Delete({1}), EditOk);
    ASSERT_EQ(LearnPattern.Relabel({0}, 2), EditOk);
    const std::string good = Text(LearnPattern.HistoryBytes({}));
    const std::string set = LearnPattern.Format();

    // Bytes cut short at every length, and whatever follows them, are refused.
    for (std::size_t length = 0; length < good.size(); ++length)
        ASSERT_EQ(LearnPattern.RestoreHistory(good.substr(0, length)), HistoryRefused) << length;
    ASSERT_EQ(LearnPattern.RestoreHistory(good + "x"), HistoryRefused);

    std::string otherMagic = good;
    otherMagic[7] = '2';
    // A count of samples that the bytes cannot hold, where the first step's samples are counted: the
    // header is 8 + 8 + 4 + 4 + 4 bytes, then kind, flag and Count.
    std::string hugeCount = good;
    for (int i = 0; i < 4; ++i)
        hugeCount[34 + i] = '\xff';
    std::string badKind = good;
    badKind[28] = 9;
    // The first step (an Append) claims more samples than the set had before it.
    std::string tooMany = good;
    tooMany[30] = 100;
    std::string moreDone = good;
    moreDone[24] = 100;
    const std::pair<const char*, std::string> refused[] = {{"another format", otherMagic},
                                                           {"a count past the end", hugeCount},
                                                           {"no such step", badKind},
                                                           {"a step that does not fit", tooMany},
                                                           {"more done steps than steps", moreDone}};
    for (const auto& [name, bytes] : refused)
        EXPECT_EQ(LearnPattern.RestoreHistory(bytes), HistoryRefused) << name;

    // The same set with another sample is another set.
    LearnPattern.Add(Sample(1, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(LearnPattern.RestoreHistory(good), HistoryOtherSet);
    ASSERT_TRUE(LearnPattern.Undo());

    // Nothing changed: the three steps undo as before.
    EXPECT_EQ(LearnPattern.Format(), set);
    int undone = 0;
    while (LearnPattern.Undo())
        ++undone;
    EXPECT_EQ(undone, 6); // four samples added, one deleted, one relabelled
    EXPECT_EQ(LearnPattern.Count(), 0u);
}
