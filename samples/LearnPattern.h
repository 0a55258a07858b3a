#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/Types.h"

// One training sample: the class it teaches and the sensor reading.
struct TPatternElem
{
    std::int8_t Label = 0; // the ContactClass, 0 to 4; a file may carry others, which training skips
    SensorReading Reading; // Fx, Fz, My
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
    void Clear();                       // no samples, empty FileName
    void Add(const TPatternElem& elem); // appends a copy; FileName untouched
    std::uint32_t Count() const;
    int GetFirst(TPatternElem& elem); // 0 and the first sample, or 1 for an empty set
    int GetNext(TPatternElem& elem);  // 0 and the next sample, or 1 past the last one
    const std::string& GetFileName() const;
    // FileOk and FileName = path, or FileCannotOpen / FilePathTooLong with the old file and the set
    // unchanged.
    int SaveToFile(const std::string& path);
    // FileOk with the set replaced and FileName = path; FileCannotOpen, FileRefused or FilePathTooLong
    // with the set and FileName unchanged. The file is read in blocks, never whole.
    int LoadFromFile(const std::string& path);
    // The same, and report says which labels were no class (filled on FileOk, empty otherwise).
    int LoadFromFile(const std::string& path, TPatternReadReport& report);
    // Replaces the set by n random samples of the classes 1 to 4; n of 0 or less leaves it empty. FileOk,
    // or FileRefused with an empty set when memory for n samples runs out.
    int Generate(std::int32_t n);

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
    std::vector<TPatternElem> Elems;
    std::string FileName;   // the file last read or written; empty since the last Clear
    std::size_t Cursor = 0; // the one iteration position, shared by all who walk the set
};

// The training set of the program.
extern TLearnPattern LearnPattern;

// The detailed states that generation gives the sensor for the draws 0 to 3, with their labels 1 to 4.
ContactState GeneratedState(std::uint32_t draw);
