#include "samples/PatternHistory.h"

#include <functional>
#include <set>
#include <vector>

#include "SamplesFixture.h"
#include "common/Random.h"
#include "common/TextFile.h"
#include "samples/LearnPattern.h"

namespace
{
using PatternHistoryTest = SamplesFixture;

// Five samples with readings that six decimals cannot hold exactly, so that only the floats themselves
// give back the same file.
void FillFive()
{
    for (int i = 0; i < 5; ++i)
    {
        const float step = static_cast<float>(i);
        LearnPattern.Add(Sample(static_cast<std::int8_t>(i), 0.1f * step + 1e-7f, -step / 3, 2.5e-7f * step));
    }
}

struct TEditCase
{
    const char* Name;
    std::function<void(const std::string& folder)> Edit;
};

const TEditCase EditCases[] = {
    {"adding a sample", [](const std::string&) { LearnPattern.Add(Sample(3, 0.25f, 0.5f, -0.75f)); }},
    {"deleting samples",
     [](const std::string&) {
         ASSERT_EQ(LearnPattern.Delete({4, 0, 2}), EditOk);
     }},
    {"relabelling samples",
     [](const std::string&) {
         ASSERT_EQ(LearnPattern.Relabel({1, 3}, 4), EditOk);
     }},
    {"generating a new set", [](const std::string&) { ASSERT_EQ(LearnPattern.Generate(7), GenerateOk); }},
    {"generating more samples",
     [](const std::string&) {
         ASSERT_EQ(LearnPattern.Generate(7, {true, true}), GenerateOk);
     }},
    {"opening another set",
     [](const std::string& folder) {
         TLearnPattern other;
         other.Add(Sample(2, 9.0f, 8.0f, 7.0f));
         ASSERT_EQ(other.SaveToFile(folder + "/other.pat"), FileOk);
         ASSERT_EQ(LearnPattern.LoadFromFile(folder + "/other.pat"), FileOk);
     }},
};
} // namespace

TEST_F(PatternHistoryTest, UndoRestoresTheSetByteForByteAndRedoDoesTheEditAgain)
{
    const std::string folder = Utf8Text(Folder);
    for (const TEditCase& edit : EditCases)
    {
        SCOPED_TRACE(edit.Name);
        LearnPattern.Clear();
        SensorErrors.SetMistakes(10, 10, 10);
        FillFive();
        ASSERT_EQ(LearnPattern.SaveToFile(PathOf("before.pat")), FileOk);
        LearnPattern.Add(Sample(1, 0.123456789f, 1e-8f, -3.0f)); // unsaved work before the edit
        const std::string before = LearnPattern.Format();

        edit.Edit(folder);
        const std::string after = LearnPattern.Format();
        ASSERT_NE(after, before);

        ASSERT_TRUE(LearnPattern.Undo());
        EXPECT_EQ(LearnPattern.Format(), before);
        EXPECT_EQ(LearnPattern.GetFileName(), PathOf("before.pat"));
        EXPECT_TRUE(LearnPattern.IsModified());
        ASSERT_EQ(LearnPattern.SaveToFile(PathOf("undone.pat")), FileOk);
        EXPECT_EQ(FileBytes(PathOf("undone.pat")), before);

        ASSERT_TRUE(LearnPattern.Redo());
        EXPECT_EQ(LearnPattern.Format(), after);
        ASSERT_TRUE(LearnPattern.Undo());
        ASSERT_TRUE(LearnPattern.Undo()); // the unsaved sample, back to the file's content
        EXPECT_EQ(LearnPattern.Format(), FileBytes(PathOf("before.pat")));
    }
}

TEST_F(PatternHistoryTest, KeepsHundredsOfStepsAndDropsTheOldestBeyondTheLimit)
{
    const std::size_t steps = TPatternHistory::MaxSteps + 20;
    for (std::size_t i = 0; i < steps; ++i)
        LearnPattern.Add(Sample(static_cast<std::int8_t>(i % 5), static_cast<float>(i), 0.0f, 0.0f));
    std::size_t undone = 0;
    while (LearnPattern.Undo())
        ++undone;
    EXPECT_EQ(undone, TPatternHistory::MaxSteps);
    EXPECT_GE(undone, 100u);
    EXPECT_EQ(LearnPattern.Count(), 20u);
    EXPECT_EQ(LearnPattern.Samples().back().Reading.Fx, 19.0f);
    std::size_t redone = 0;
    while (LearnPattern.Redo())
        ++redone;
    EXPECT_EQ(redone, TPatternHistory::MaxSteps);
    EXPECT_EQ(LearnPattern.Count(), steps);
}

TEST_F(PatternHistoryTest, SamplesHeldByTheStepsStayWithinTheirBudget)
{
    // Places count as samples here: a quarter of the budget and one more in each step leaves room for
    // three.
    TPatternHistory history;
    for (int i = 0; i < 6; ++i)
    {
        TPatternStep step;
        step.Kind = TPatternStep::TKind::Delete;
        step.Indices.resize(TPatternHistory::MaxHeldSamples / 4 + 1);
        history.Record(std::move(step));
    }
    EXPECT_EQ(history.UndoCount(), 3u);
    // One step larger than the whole budget is still kept, alone.
    TPatternStep huge;
    huge.Kind = TPatternStep::TKind::Delete;
    huge.Indices.resize(TPatternHistory::MaxHeldSamples + 1);
    history.Record(std::move(huge));
    EXPECT_EQ(history.UndoCount(), 1u);
}

TEST_F(PatternHistoryTest, ANewEditDropsWhatCouldBeRedone)
{
    FillFive();
    ASSERT_TRUE(LearnPattern.Undo());
    EXPECT_TRUE(LearnPattern.CanRedo());
    LearnPattern.Add(Sample(0, 0, 0, 0));
    EXPECT_FALSE(LearnPattern.CanRedo());
    EXPECT_FALSE(LearnPattern.Redo());
    EXPECT_EQ(LearnPattern.Count(), 5u);
}

TEST_F(PatternHistoryTest, UnsavedChangesFollowEditsSavesOpensAndUndo)
{
    EXPECT_FALSE(LearnPattern.IsModified()); // the empty set at start
    LearnPattern.Add(Sample(1, 1, 1, 1));
    EXPECT_TRUE(LearnPattern.IsModified());
    ASSERT_EQ(LearnPattern.SaveToFile(PathOf("one.pat")), FileOk);
    EXPECT_FALSE(LearnPattern.IsModified());
    LearnPattern.Add(Sample(2, 2, 2, 2));
    EXPECT_TRUE(LearnPattern.IsModified());
    ASSERT_TRUE(LearnPattern.Undo());
    EXPECT_FALSE(LearnPattern.IsModified()); // back to what the file holds
    ASSERT_TRUE(LearnPattern.Undo());
    EXPECT_TRUE(LearnPattern.IsModified()); // the file holds a sample that the set no longer has
    ASSERT_TRUE(LearnPattern.Redo());
    EXPECT_FALSE(LearnPattern.IsModified());

    EXPECT_EQ(LearnPattern.Relabel({0}, 1), EditNothing); // already of class 1
    EXPECT_FALSE(LearnPattern.IsModified());
    ASSERT_EQ(LearnPattern.Relabel({0}, 3), EditOk);
    EXPECT_TRUE(LearnPattern.IsModified());
    ASSERT_EQ(LearnPattern.LoadFromFile(PathOf("one.pat")), FileOk);
    EXPECT_FALSE(LearnPattern.IsModified());
    ASSERT_EQ(LearnPattern.LoadFromFile(PathOf("missing.pat")), FileCannotOpen);
    EXPECT_FALSE(LearnPattern.IsModified());
    LearnPattern.Generate(3);
    EXPECT_TRUE(LearnPattern.IsModified());
    LearnPattern.Clear();
    EXPECT_FALSE(LearnPattern.IsModified());
    EXPECT_FALSE(LearnPattern.CanUndo());
}

TEST_F(PatternHistoryTest, OpeningOverASetWithoutUnsavedChangesStartsTheHistoryAnew)
{
    FillFive();
    ASSERT_EQ(LearnPattern.SaveToFile(PathOf("five.pat")), FileOk);
    TLearnPattern other;
    other.Add(Sample(2, 9.0f, 8.0f, 7.0f));
    ASSERT_EQ(other.SaveToFile(PathOf("other.pat")), FileOk);

    // Nothing unsaved: the set lives in its file and undo does not bring it back.
    ASSERT_EQ(LearnPattern.LoadFromFile(PathOf("other.pat")), FileOk);
    EXPECT_FALSE(LearnPattern.CanUndo());
    EXPECT_FALSE(LearnPattern.Undo());
    EXPECT_EQ(LearnPattern.Format(), FileBytes(PathOf("other.pat")));

    // Unsaved work: undo brings the set back with its file name, and redo the opened one.
    LearnPattern.Add(Sample(4, 1, 2, 3));
    const std::string unsaved = LearnPattern.Format();
    ASSERT_EQ(LearnPattern.LoadFromFile(PathOf("five.pat")), FileOk);
    ASSERT_TRUE(LearnPattern.Undo());
    EXPECT_EQ(LearnPattern.Format(), unsaved);
    EXPECT_EQ(LearnPattern.GetFileName(), PathOf("other.pat"));
    ASSERT_TRUE(LearnPattern.Redo());
    EXPECT_EQ(LearnPattern.GetFileName(), PathOf("five.pat"));
    EXPECT_FALSE(LearnPattern.IsModified());

    // A file that is refused changes neither the set nor its history.
    WriteBytes(PathOf("bad.pat"), "x");
    ASSERT_EQ(LearnPattern.LoadFromFile(PathOf("bad.pat")), FileRefused);
    EXPECT_TRUE(LearnPattern.CanUndo());
    EXPECT_EQ(LearnPattern.GetFileName(), PathOf("five.pat"));
}

TEST_F(PatternHistoryTest, DeleteAndRelabelTakeEachPlaceOnceAndIgnoreThoseBeyondTheEnd)
{
    FillFive();
    EXPECT_EQ(LearnPattern.Delete({}), EditNothing);
    EXPECT_EQ(LearnPattern.Delete({5, 99}), EditNothing);
    EXPECT_EQ(LearnPattern.Relabel({7}, 2), EditNothing);
    ASSERT_EQ(LearnPattern.Delete({3, 1, 3, 42}), EditOk);
    std::vector<int> labels;
    for (const TPatternElem& elem : LearnPattern.Samples())
        labels.push_back(elem.Label);
    EXPECT_EQ(labels, (std::vector<int>{0, 2, 4}));
    ASSERT_EQ(LearnPattern.Relabel({2, 0, 0}, 1), EditOk);
    labels.clear();
    for (const TPatternElem& elem : LearnPattern.Samples())
        labels.push_back(elem.Label);
    EXPECT_EQ(labels, (std::vector<int>{1, 2, 1}));
    // One undo per edit, whatever the number of samples it touched.
    ASSERT_TRUE(LearnPattern.Undo());
    ASSERT_TRUE(LearnPattern.Undo());
    labels.clear();
    for (const TPatternElem& elem : LearnPattern.Samples())
        labels.push_back(elem.Label);
    EXPECT_EQ(labels, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(PatternHistoryTest, DeletingEverySampleLeavesAnEmptySetThatIsWrittenAsZero)
{
    FillFive();
    ASSERT_EQ(LearnPattern.Delete({0, 1, 2, 3, 4}), EditOk);
    EXPECT_EQ(LearnPattern.Count(), 0u);
    TPatternElem out;
    EXPECT_EQ(LearnPattern.GetFirst(out), WalkEnd);
    EXPECT_EQ(LearnPattern.Format(), "0");
}

TEST_F(PatternHistoryTest, GenerationCanAddToTheSetAndKeepsItsName)
{
    FillFive();
    ASSERT_EQ(LearnPattern.SaveToFile(PathOf("five.pat")), FileOk);
    const std::vector<TPatternElem> five = LearnPattern.Samples();
    ASSERT_EQ(LearnPattern.Generate(3, {false, true}), GenerateOk);
    ASSERT_EQ(LearnPattern.Count(), 8u);
    EXPECT_EQ(LearnPattern.GetFileName(), PathOf("five.pat"));
    EXPECT_TRUE(LearnPattern.IsModified());
    for (std::size_t i = 0; i < five.size(); ++i)
        EXPECT_EQ(LearnPattern.Samples()[i].Reading.Fz, five[i].Reading.Fz);
    // The added samples are the ones a new set of three would have held.
    const std::vector<TPatternElem> added(LearnPattern.Samples().begin() + 5, LearnPattern.Samples().end());
    SetRandomState(InitialRandomState);
    LearnPattern.Generate(3);
    for (std::size_t i = 0; i < added.size(); ++i)
    {
        EXPECT_EQ(LearnPattern.Samples()[i].Label, added[i].Label);
        EXPECT_EQ(LearnPattern.Samples()[i].Reading.Fx, added[i].Reading.Fx);
    }
}

TEST_F(PatternHistoryTest, GenerationWithNoContactDrawsAllFiveClasses)
{
    SensorErrors.SetMistakes(10, 10, 10);
    ASSERT_EQ(LearnPattern.Generate(2000, {true, false}), GenerateOk);
    std::set<int> labels;
    for (const TPatternElem& elem : LearnPattern.Samples())
    {
        labels.insert(elem.Label);
        if (elem.Label == NoContactClass)
        {
            // The free peg's reading: no force and no moment, whatever the spreads.
            EXPECT_EQ(elem.Reading.Fx, 0.0f);
            EXPECT_EQ(elem.Reading.Fz, 0.0f);
            EXPECT_EQ(elem.Reading.My, 0.0f);
        }
    }
    EXPECT_EQ(labels, (std::set<int>{0, 1, 2, 3, 4}));

    // Without the option the set is the one generation has always made.
    SensorErrors.Clear();
    SetRandomState(InitialRandomState);
    LearnPattern.Generate(3, {});
    std::vector<int> first;
    for (const TPatternElem& elem : LearnPattern.Samples())
        first.push_back(elem.Label);
    EXPECT_EQ(first, (std::vector<int>{3, 3, 1}));
}

// A mark kept elsewhere comes back on the set as it is, without touching its samples, name or history.
TEST_F(PatternHistoryTest, RestoredMarkSaysWhetherTheSetDiffersFromItsFile)
{
    FillFive();
    const std::string text = LearnPattern.Format();
    for (const bool modified : {false, true, false})
    {
        LearnPattern.RestoreModified(modified);
        EXPECT_EQ(LearnPattern.IsModified(), modified);
        EXPECT_EQ(LearnPattern.Format(), text);
        EXPECT_TRUE(LearnPattern.CanUndo());
    }
    // Undo and redo move the set away from the content taken as the file's, and back.
    LearnPattern.RestoreModified(false);
    ASSERT_TRUE(LearnPattern.Undo());
    EXPECT_TRUE(LearnPattern.IsModified());
    ASSERT_TRUE(LearnPattern.Redo());
    EXPECT_FALSE(LearnPattern.IsModified());
}
