/*
 * Drives the shared LearnPattern set through its text file and checks the bytes written, the
 * samples read back and the result code of each failure. A test fills the set, saves it under the
 * fixture's folder, clears or changes it, loads a file and compares samples and file name. The
 * tests count on LearnPattern being empty when they start, since Fill only appends. In the refusal
 * tests the set is first saved as kept.pat, so that a call that fails can be seen to leave samples
 * and name as they were.
 */
#include "samples/LearnPattern.h"

#include <vector>

#include "AllocationProbe.h"
#include "SamplesFixture.h"
#include "common/TextFile.h"

namespace
{
void Fill(TLearnPattern& set, const std::vector<TPatternElem>& samples)
{
    for (const TPatternElem& elem : samples)
        set.Add(elem);
}

// Compares the set with the expected samples, each reading to within the six decimals of the file.
void ExpectSamples(const TLearnPattern& set, const std::vector<TPatternElem>& expected,
                   float tolerance = 0.0f)
{
    // Stops this helper before the loop can index past the end of a shorter set. It returns from
    // the helper alone, and the calling test goes on to its next line.
    ASSERT_EQ(set.Count(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        const TPatternElem& actual = set.Samples()[i];
        EXPECT_EQ(actual.Label, expected[i].Label) << "sample " << i;
        EXPECT_NEAR(actual.Reading.Fx, expected[i].Reading.Fx, tolerance) << "sample " << i;
        EXPECT_NEAR(actual.Reading.Fz, expected[i].Reading.Fz, tolerance) << "sample " << i;
        EXPECT_NEAR(actual.Reading.My, expected[i].Reading.My, tolerance) << "sample " << i;
    }
}

// Halves, quarters and whole numbers are held exactly both by a float and by six decimals, so
// these samples survive a save and a load unchanged and can be compared with the default tolerance
// of zero.
const std::vector<TPatternElem> TwoSamples = {Sample(1, 0.5f, 1.25f, -2.0f), Sample(4, 0.25f, 15.0f, 0.5f)};
const std::string TwoSamplesFile = "2\r\n1 0.500000 1.250000 -2.000000\r\n4 0.250000 15.000000 0.500000";

using PatternFileTest = SamplesFixture;
} // namespace

TEST_F(PatternFileTest, EmptySetIsWrittenAsSingleZero)
{
    const std::string path = PathOf("empty.pat");
    ASSERT_EQ(LearnPattern.SaveToFile(path), FileOk);
    EXPECT_EQ(FileBytes(path), "0");
    // Puts a sample in the set so that the load has something to replace: a reader that appended,
    // or skipped a zero count, would leave Count at 1.
    LearnPattern.Add(Sample(2, 1, 2, 3));
    ASSERT_EQ(LearnPattern.LoadFromFile(path), FileOk);
    EXPECT_EQ(LearnPattern.Count(), 0u);
    EXPECT_EQ(LearnPattern.GetFileName(), path);
}

TEST_F(PatternFileTest, TwoSamplesAreWrittenByteForByte)
{
    Fill(LearnPattern, TwoSamples);
    EXPECT_EQ(LearnPattern.Format(), TwoSamplesFile);
    const std::string path = PathOf("two.pat");
    ASSERT_EQ(LearnPattern.SaveToFile(path), FileOk);
    EXPECT_EQ(FileBytes(path), TwoSamplesFile);
    EXPECT_EQ(LearnPattern.GetFileName(), path);
    EXPECT_EQ(FilesInFolder(), 1u); // no temporary file left behind
}

TEST_F(PatternFileTest, RoundTripKeepsSamplesInOrderToSixDecimals)
{
    // Values on both sides of what six decimals can show: 1e-7 is written as 0.000000, while
    // -0.0000006 rounds to -0.000001.
    const std::vector<TPatternElem> samples = {
        Sample(0, 0.0f, -0.0f, 0.0f),          Sample(3, 0.2222222f, -0.4f, -0.08f),
        Sample(2, 1.0f, 0.5333333f, 0.05f),    Sample(4, 0.5555556f, 1.0f, 1.0f),
        Sample(-1, -123.456789f, 1e-7f, 7.5f), Sample(7, 0.0000004f, -0.0000006f, 1234567.0f),
    };
    Fill(LearnPattern, samples);
    const std::string path = PathOf("trip.pat");
    ASSERT_EQ(LearnPattern.SaveToFile(path), FileOk);
    const std::string written = FileBytes(path);
    // A label of -1 goes out as its 32-bit pattern and comes back as -1.
    EXPECT_NE(written.find("\r\n4294967295 -123.456787 0.000000 7.500000\r\n"), std::string::npos) << written;

    LearnPattern.Clear();
    ASSERT_EQ(LearnPattern.LoadFromFile(path), FileOk);
    // Rounding to six decimals moves a value by at most 0.5e-6, and the tolerance of 1.5e-6 leaves
    // some room for float arithmetic on top.
    ExpectSamples(LearnPattern, samples, 1e-6f * 1.5f);
    EXPECT_EQ(LearnPattern.GetFileName(), path);
    // What was read once writes the same bytes again.
    EXPECT_EQ(LearnPattern.Format(), written);
}

TEST_F(PatternFileTest, WalkHandsOutEverySampleOnceInOrder)
{
    // Filled with nines so that a walk that writes to it without handing out a sample is noticed.
    TPatternElem out = Sample(9, 9, 9, 9);
    EXPECT_EQ(LearnPattern.GetFirst(out), WalkEnd);
    EXPECT_EQ(out.Label, 9); // left alone on an empty set

    LearnPattern.Add(Sample(1, 1, 0, 0));
    EXPECT_EQ(LearnPattern.GetFirst(out), WalkSample);
    EXPECT_EQ(out.Label, 1);
    EXPECT_EQ(LearnPattern.GetNext(out), WalkEnd);

    // The walk above has already reached its end, so the loop below also shows that GetFirst
    // starts again from the first sample after more have been added.
    LearnPattern.Add(Sample(2, 2, 0, 0));
    LearnPattern.Add(Sample(3, 3, 0, 0));
    std::vector<int> labels;
    for (int result = LearnPattern.GetFirst(out); result == WalkSample; result = LearnPattern.GetNext(out))
        labels.push_back(out.Label);
    EXPECT_EQ(labels, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(LearnPattern.GetNext(out), WalkEnd); // stays past the end
    EXPECT_EQ(out.Label, 3);
}

TEST_F(PatternFileTest, AddKeepsTheFileNameAndClearEmptiesIt)
{
    const std::string path = PathOf("named.pat");
    // Saving the empty set is enough to give it a name.
    ASSERT_EQ(LearnPattern.SaveToFile(path), FileOk);
    LearnPattern.Add(Sample(1, 0, 0, 0));
    EXPECT_EQ(LearnPattern.GetFileName(), path);
    EXPECT_EQ(LearnPattern.Count(), 1u);
    LearnPattern.Clear();
    EXPECT_EQ(LearnPattern.GetFileName(), "");
    EXPECT_EQ(LearnPattern.Count(), 0u);
}

TEST_F(PatternFileTest, ReaderAcceptsOtherWhiteSpaceAndNumberForms)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::vector<TPatternElem> expected;
    };
    const Case cases[] = {
        {"line feeds only", "2\n1 0.500000 1.250000 -2.000000\n4 0.250000 15.000000 0.500000", TwoSamples},
        {"final line end", TwoSamplesFile + "\r\n", TwoSamples},
        {"blanks and tabs", "  2 \r\n\t1   0.5\t1.25  -2 \r\n\r\n 4 0.25 15 .5  \n\n", TwoSamples},
        {"exponents and signs", "2\r\n+1 5e-1 0.125E1 -2\r\n4 2.5e-1 +15 0.5", TwoSamples},
        {"count below the lines", "1\r\n1 0.5 1.25 -2\r\n4 0.25 15 0.5\r\nnot read", {TwoSamples[0]}},
        {"nothing after a zero count", "0\r\n3 1 1 1", {}},
        {"shortest sample text", "2 0.0.0.0 3.1.2.5", {Sample(0, 0, 0, 0), Sample(3, 0.1f, 0.2f, 0.5f)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = PathOf("lenient.pat");
        WriteBytes(path, c.text);
        // Also empties the file name, so the name check below proves that this load set it and not
        // the case before.
        LearnPattern.Clear();
        ASSERT_EQ(LearnPattern.LoadFromFile(path), FileOk);
        ExpectSamples(LearnPattern, c.expected);
        EXPECT_EQ(LearnPattern.GetFileName(), path);
    }
}

TEST_F(PatternFileTest, LabelKeepsTheLowByteOfTheNumberRead)
{
    std::vector<TPatternElem> read;
    // Parse fills a vector of its own and leaves LearnPattern alone. 260 is 256 + 4, so its low
    // byte is 4; 4294967295 has a low byte of 255, which is -1 as a signed byte, and 128 becomes
    // -128.
    ASSERT_EQ(TLearnPattern::Parse("4\r\n260 0 0 0\r\n4294967295 0 0 0\r\n9 0 0 0\r\n128 0 0 0", read),
              FileOk);
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[0].Label, 4);
    EXPECT_EQ(read[1].Label, -1);
    EXPECT_EQ(read[2].Label, 9); // kept as read; training skips it
    EXPECT_EQ(read[3].Label, -128);
}

TEST_F(PatternFileTest, MalformedFilesAreRefusedAndChangeNothing)
{
    struct Case
    {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"empty file", ""},
        {"only blanks", " \r\n "},
        {"first line a word", "two\r\n1 0.5 1.25 -2\r\n4 0.25 15 0.5"},
        {"first line a bare sign", "+\r\n1 0.5 1.25 -2"},
        {"count beyond 32 bits", "4294967296\r\n1 0 0 0"},
        {"fewer lines than the count", "3\r\n1 0.5 1.25 -2\r\n4 0.25 15 0.5\r\n\r\n\r\n\r\n\r\n\r\n"},
        {"last sample cut short", "2\r\n1 0.5 1.25 -2\r\n4 0.25 15"},
        {"a word for a value", "2\r\n1 0.5 1.25 -2\r\n4 0.25 x 0.5"},
        {"a word for a label", "2\r\n1 0.5 1.25 -2\r\nfour 0.25 15 0.5"},
        {"label beyond 32 bits", "1\r\n4294967296 0.25 15 0.5"},
        {"count the file cannot hold", "4294967295\r\n1 0 0 0"},
        {"negative count", "-1\r\n1 0 0 0"},
        {"one character short", "2 0.0.0.0 0.0.0."},
    };
    const std::string kept = PathOf("kept.pat");
    Fill(LearnPattern, TwoSamples);
    ASSERT_EQ(LearnPattern.SaveToFile(kept), FileOk);
    LearnPattern.Add(Sample(2, 0.1f, 0.2f, 0.3f)); // an unsaved sample must survive too
    std::vector<TPatternElem> expected = TwoSamples;
    expected.push_back(Sample(2, 0.1f, 0.2f, 0.3f));

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = PathOf("bad.pat");
        WriteBytes(path, c.text);
        EXPECT_EQ(LearnPattern.LoadFromFile(path), FileRefused);
        ExpectSamples(LearnPattern, expected);
        EXPECT_EQ(LearnPattern.GetFileName(), kept);
    }
}

TEST_F(PatternFileTest, HugeCountIsRefusedBeforeAnythingIsAllocated)
{
    const std::string path = PathOf("huge.pat");
    WriteBytes(path, "4294967295\r\n1 0 0 0\r\n2 0 0 0");
    // Reset only after the file is written, so that the setup does not count. The probe notes a
    // size before it tries to allocate, so a failed request shows up too. At even one byte a
    // sample the claimed count would need about 4 GB, far above the 64 KB allowed below.
    ResetLargestAllocation();
    EXPECT_EQ(LearnPattern.LoadFromFile(path), FileRefused);
    EXPECT_LT(LargestAllocation(), std::size_t{1} << 16) << "largest allocation " << LargestAllocation();
    EXPECT_EQ(LearnPattern.Count(), 0u);
}

TEST_F(PatternFileTest, FilesThatCannotBeOpenedChangeNothing)
{
    const std::string kept = PathOf("kept.pat");
    Fill(LearnPattern, TwoSamples);
    ASSERT_EQ(LearnPattern.SaveToFile(kept), FileOk);

    struct Case
    {
        const char* name;
        std::string path;
        int result;
    };
    // Three kinds of failure are told apart: nothing to open, something that is there but is not a
    // regular file, and a path over the length limit. The device never reaches an end, so a reader
    // that went on until the end of the file would not return.
    const Case cases[] = {
        {"missing file", PathOf("missing.pat"), FileCannotOpen},
        {"missing folder", PathOf("none/x.pat"), FileCannotOpen},
        {"empty path", "", FileCannotOpen},
        {"a folder", Folder.string(), FileRefused},
        {"a device", "/dev/zero", FileRefused},
        {"path too long", PathOf(std::string(300, 'p')), FilePathTooLong},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LearnPattern.LoadFromFile(c.path), c.result);
        ExpectSamples(LearnPattern, TwoSamples);
        EXPECT_EQ(LearnPattern.GetFileName(), kept);
    }
}

TEST_F(PatternFileTest, FailedSaveKeepsTheOldFileAndTheName)
{
    const std::string kept = PathOf("kept.pat");
    Fill(LearnPattern, TwoSamples);
    ASSERT_EQ(LearnPattern.SaveToFile(kept), FileOk);
    // Makes the set differ from kept.pat: the file must still hold two samples at the end while
    // the set holds three.
    LearnPattern.Add(Sample(3, 1, 1, 1));
    std::filesystem::create_directory(Folder / "folder.pat");

    struct Case
    {
        const char* name;
        std::string path;
        int result;
    };
    const Case cases[] = {
        {"a folder in place of the file", PathOf("folder.pat"), FileCannotOpen},
        {"missing folder", PathOf("none/x.pat"), FileCannotOpen},
        {"empty path", "", FileCannotOpen},
        {"path too long", PathOf(std::string(300, 'p')), FilePathTooLong},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LearnPattern.SaveToFile(c.path), c.result);
        EXPECT_EQ(LearnPattern.GetFileName(), kept);
        EXPECT_EQ(LearnPattern.Count(), 3u);
    }
    // Skipped where a read-only folder does not stop writes, as for a privileged user, because the
    // save would then succeed.
    if (TTempFolder::ReadOnlyFoldersRefuseWrites())
    {
        // Only the folder loses its write permission, not kept.pat itself. The save is still
        // expected to fail, since it needs to create a new file beside the old one.
        std::filesystem::permissions(Folder, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
        EXPECT_EQ(LearnPattern.SaveToFile(kept), FileCannotOpen);
        // Given back at once, because without it nothing in the folder could be created or removed
        // afterwards.
        std::filesystem::permissions(Folder, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
        EXPECT_EQ(LearnPattern.GetFileName(), kept);
    }
    EXPECT_EQ(FileBytes(kept), TwoSamplesFile);
    EXPECT_TRUE(std::filesystem::is_directory(Folder / "folder.pat"));
    EXPECT_EQ(FilesInFolder(), 2u); // the old file and the folder, no temporary left
}

TEST_F(PatternFileTest, CyrillicFolderWorks)
{
    // Saving does not create folders, so this one has to exist first.
    std::filesystem::create_directory(Folder / u8"Выборки");
    const std::string path = PathOf("Выборки/обучение.pat");
    Fill(LearnPattern, TwoSamples);
    ASSERT_EQ(LearnPattern.SaveToFile(path), FileOk);
    EXPECT_EQ(FileBytes(path), TwoSamplesFile);
    LearnPattern.Clear();
    ASSERT_EQ(LearnPattern.LoadFromFile(path), FileOk);
    ExpectSamples(LearnPattern, TwoSamples);
    EXPECT_EQ(LearnPattern.GetFileName(), path);
}

TEST_F(PatternFileTest, PathsAreCountedInCharactersUpTo259)
{
    // Cyrillic letters take two bytes each; the limit counts characters, so a path of 259 of them
    // (over 400 bytes) fits and one more does not.
    std::filesystem::path folder = Folder;
    // Counts bytes, which equals characters as long as the temporary folder's own path is plain
    // ASCII.
    std::size_t characters = Utf8Text(Folder).size();
    // Each round adds a slash and seven letters, and stops when a further slash and a
    // ten-character file name would no longer fit. The length is spread over nested folders
    // because file systems commonly limit a single name to 255 bytes. From a folder of 40
    // characters, 26 rounds give 248, which leaves six letters for the name: 248 + 1 + 6 + 4 =
    // 259.
    while (characters + 1 + 7 + 1 + 10 <= 259)
    {
        folder /= u8"Выборки";
        characters += 1 + 7;
    }
    std::filesystem::create_directories(folder);
    const std::size_t nameLength = 259 - characters - 1 - 4; // a slash, the name and ".pat"
    std::string name;
    for (std::size_t i = 0; i < nameLength; ++i)
        name += "ж";
    const std::string fits = Utf8Text(folder / Utf8Path(name + ".pat"));
    const std::string tooLong = Utf8Text(folder / Utf8Path(name + "ж.pat"));

    Fill(LearnPattern, TwoSamples);
    EXPECT_EQ(LearnPattern.SaveToFile(tooLong), FilePathTooLong);
    EXPECT_EQ(LearnPattern.GetFileName(), "");
    ASSERT_EQ(LearnPattern.SaveToFile(fits), FileOk);
    // Shows that the path is longer than 259 bytes, so a limit that counted bytes would have
    // refused the save above.
    EXPECT_GT(fits.size(), 259u);
    LearnPattern.Clear();
    // No file was ever made under this path, so the result also shows that the length is checked
    // before the file is looked for; otherwise it would be FileCannotOpen.
    EXPECT_EQ(LearnPattern.LoadFromFile(tooLong), FilePathTooLong);
    ASSERT_EQ(LearnPattern.LoadFromFile(fits), FileOk);
    ExpectSamples(LearnPattern, TwoSamples);
    EXPECT_EQ(LearnPattern.GetFileName(), fits);
}
