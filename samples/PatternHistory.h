#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "samples/PatternElem.h"

// One change of the sample set, kept so that it can be undone and redone. Each step holds what the set
// does not hold at the moment: undoing a step and redoing it again exchange the two.
struct TPatternStep
{
    enum class TKind : std::uint8_t
    {
        Append,  // samples added at the end
        Delete,  // samples removed from their places
        Relabel, // samples given another class
        Replace, // the whole set and its file name exchanged (generated or read from a file)
    };

    TKind Kind = TKind::Append;
    std::vector<TPatternElem>
        Elems; // Append: the samples while undone; Delete: while done; Replace: the other set
    std::vector<std::uint32_t> Indices; // Delete and Relabel: the samples' places, ascending
    std::vector<std::int8_t> Labels;    // Relabel: the other label of each place
    std::size_t Count = 0;              // Append: the samples added
    std::string FileName;               // Replace: the other file name
    std::uint64_t Version = 0;          // the version of the state on the other side of the step
};

// The steps that can be undone, the latest last, and those undone that can be redone. A new step drops
// the steps that could be redone. The oldest steps go first when there are more than MaxSteps or when
// the samples they hold pass MaxHeldSamples; the latest step is always kept.
class TPatternHistory
{
  public:
    // Keeps the step as the latest one that can be undone.
    void Record(TPatternStep&& step); // may throw std::bad_alloc, leaving the step with the caller
    TPatternStep* StepToUndo();       // the latest done step, now counted as undone; none when there is none
    TPatternStep* StepToRedo(); // the earliest undone step, now counted as done; none when there is none
    bool CanUndo() const;
    bool CanRedo() const;
    void Clear();
    std::size_t UndoCount() const;
    std::size_t RedoCount() const;
    // Every step, the done ones first; the first UndoCount() are done.
    const std::deque<TPatternStep>& AllSteps() const;
    // Takes these steps as the history, the first done of them done; the bounds are the caller's.
    void Assign(std::deque<TPatternStep>&& steps, std::size_t done);

    // Enough for a lesson's worth of labels and edits.
    static constexpr std::size_t MaxSteps = 500;
    // 8 million samples of 16 bytes, 128 MiB: a hundred replacements of sets of 80,000 samples.
    static constexpr std::size_t MaxHeldSamples = std::size_t(8) << 20;

  private:
    void DropOldest();

    std::deque<TPatternStep> Steps; // done steps first, then undone ones
    std::size_t Done = 0;           // 0; the steps that are done
};
