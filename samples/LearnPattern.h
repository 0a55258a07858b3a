#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/Types.h"
#include "samples/PatternElem.h"
#include "samples/PatternHistory.h"
#include "samples/PatternHistoryBytes.h"

// What a walk over the set gives.
enum PatternWalkResult : int
{
    WalkSample = 0, // a sample was copied out
    WalkEnd = 1,    // the set is empty, or the walk is past its last sample
};

// How generation ended.
enum GenerateResult : int
{
    GenerateOk = 0,          // the samples were made
    GenerateOutOfMemory = 2, // no memory for them: the set is empty, and undo brings the old one back;
                             // the value of FileRefused, which reports memory that runs out for files too
};

// What generation makes besides the count.
struct TGenerateChoice
{
    bool IncludeNoContact = false; // false; also draw "Нет контакта", with the free peg's reading
    bool Append = false;           // false; add to the set, keeping its file name, instead of replacing it
};

// The results of the edits of single samples.
enum PatternEditResult : int
{
    EditOk = 0,          // the set changed
    EditNothing = 1,     // no sample was named, or every one named is out of range or already so
    EditOutOfMemory = 2, // no memory for the step's record; the set is unchanged
};

// A sample whose label the file gave as a number that is no class: the set keeps its low 8 bits, so
// 257 becomes 1 and 128 becomes -128, and training skips a label outside 0 to 4.
struct TLabelNote
{
    std::uint64_t Line =
        0; // the line of the sample in the file, from 1 (of its last number, if it has several)
    std::uint64_t Sample = 0; // the sample's number in the set, from 1
    std::uint32_t Given = 0;  // the number the file gave, as "%u" reads it ("-1" gives 4294967295)
};

// What a pattern file held that the set does not take as it stands, so that a front end can say so:
// the labels outside 0 to 4, the first few of them one by one.
struct TPatternReadReport
{
    static constexpr std::size_t MaxNotes = 5;
    std::uint64_t OddLabels = 0;   // samples whose label did not fit 8 bits or lies outside 0 to 4
    std::vector<TLabelNote> Notes; // the first MaxNotes of them, in the file's order
};

// The ordered training set and its pattern file (*.pat): the count on the first line, then one line
// per sample "label Fx Fz My" with six decimals.
class TLearnPattern
{
  public:
    void Clear();                       // no samples, empty FileName, no unsaved changes, no history
    void Add(const TPatternElem& elem); // appends a copy, a step that can be undone; FileName untouched
    std::uint32_t Count() const;
    PatternWalkResult GetFirst(TPatternElem& elem); // WalkSample and the first sample, or WalkEnd
    PatternWalkResult GetNext(TPatternElem& elem);  // WalkSample and the next sample, or WalkEnd
    const std::string& GetFileName() const;
    // FileOk and FileName = path, or FileCannotOpen / FilePathTooLong with the old file and the set
    // unchanged.
    int SaveToFile(const std::string& path);
    // FileOk with the set replaced and FileName = path; FileCannotOpen, FileRefused or FilePathTooLong
    // with the set and FileName unchanged. The file is read in blocks, never whole. Undo brings the
    // replaced set back only when it had unsaved changes; a set without them lives in its file, or is
    // empty, and the history starts anew.
    int LoadFromFile(const std::string& path);
    // The same, and report says which labels were no class (filled on FileOk, empty otherwise).
    int LoadFromFile(const std::string& path, TPatternReadReport& report);
    // Replaces the set by n random samples of the classes 1 to 4 (0 to 4 with IncludeNoContact), or adds
    // them with Append; n of 0 or less adds none. One step that can be undone.
    GenerateResult Generate(std::int32_t n, TGenerateChoice choice = {});

    // Removes the samples at the places, one step. Places past the end are ignored.
    PatternEditResult Delete(std::vector<std::uint32_t> places);
    // Gives the samples at the places the label, one step. Places past the end are ignored.
    PatternEditResult Relabel(std::vector<std::uint32_t> places, std::int8_t label);
    bool Undo(); // true when a step was undone
    bool Redo(); // true when an undone step was done again
    bool CanUndo() const;
    bool CanRedo() const;
    // Whether the set differs from what it was when it was last read from or written to its file, or,
    // without a file, when it was last cleared.
    bool IsModified() const;
    // Puts back the mark of a set that a front end kept outside its file (the browser's storage): with
    // modified, the set counts as differing from its file; without, as the file's content.
    void RestoreModified(bool modified);
    // Names the content: a change gives a new number, and undo gives back the number of the content it
    // restores, so that a window can tell whether it shows the set as it is.
    std::uint64_t GetVersion() const
    {
        return Version;
    }

    // The latest steps of the history within the bound, as bytes that a front end keeps beside the set's
    // file text (the browser's storage), so that undo still works after the program starts again.
    std::vector<std::uint8_t> HistoryBytes(const THistoryBound& bound) const;
    // Takes back a history from HistoryBytes for the set as it is now: HistoryOk; HistoryOtherSet when
    // the bytes belong to another set; HistoryRefused for bytes that are damaged or do not fit the set.
    // On any refusal the history and the set stay as they were.
    HistoryBytesResult RestoreHistory(std::string_view bytes);

    // The file's bytes for the current samples.
    std::string Format() const;
    // FileOk with samples holding the file's samples, or FileRefused for a text that is not a pattern file
    // (LastFileError says where and why).
    static int Parse(std::string_view text, std::vector<TPatternElem>& samples,
                     TPatternReadReport* report = nullptr);

    const std::vector<TPatternElem>& Samples() const
    {
        return Elems;
    }

  private:
    void Apply(TPatternStep& step, bool undo); // exchanges what the step holds with the set
    // Applies a prepared deletion or relabelling and keeps it: EditOk, or EditOutOfMemory unchanged.
    PatternEditResult DoAndRecord(TPatternStep& step);
    std::uint64_t NewVersion();

    std::vector<TPatternElem> Elems;
    std::string FileName;           // the file last read or written; empty since the last Clear
    std::size_t Cursor = 0;         // the one iteration position, shared by all who walk the set
    TPatternHistory History;        // the steps that can be undone and redone
    std::uint64_t Version = 0;      // 0; names the set's content, a new number for each change
    std::uint64_t SavedVersion = 0; // 0; the Version that the file, or the cleared set, holds
    std::uint64_t LastVersion = 0;  // 0; the latest number given out
};

// The training set of the program.
extern TLearnPattern LearnPattern;

// The detailed states that generation gives the sensor for the draws 0 to 3, with their labels 1 to 4.
ContactState GeneratedState(std::uint32_t draw);
