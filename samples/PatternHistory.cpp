/*
 * Keeps undo and redo steps in one deque, split by Done: the steps before it are done, the rest
 * can be redone. Undo and redo only move that split and hand out a pointer into the deque;
 * exchanging the step's content with the set is the caller's work.
 */
#include "samples/PatternHistory.h"

#include <algorithm>
#include <utility>

namespace
{
std::size_t HeldSamples(const TPatternStep& step)
{
    return step.Elems.size() + step.Indices.size();
}
} // namespace

void TPatternHistory::Record(TPatternStep&& step)
{
    Steps.resize(Done);
    Steps.push_back(std::move(step));
    Done = Steps.size();
    // Counted afresh, since undo and redo change how much a kept step holds.
    std::size_t held = 0;
    for (const TPatternStep& kept : Steps)
        held += HeldSamples(kept);
    while (Steps.size() > 1 && (Steps.size() > MaxSteps || held > MaxHeldSamples))
    {
        held -= HeldSamples(Steps.front());
        DropOldest();
    }
}

void TPatternHistory::DropOldest()
{
    Steps.pop_front();
    --Done;
}

TPatternStep* TPatternHistory::StepToUndo()
{
    if (Done == 0)
        return nullptr;
    --Done;
    // With Done at 3 this gives Steps[2], and a redo straight after gives the same step again.
    return &Steps[Done];
}

TPatternStep* TPatternHistory::StepToRedo()
{
    if (Done == Steps.size())
        return nullptr;
    return &Steps[Done++];
}

bool TPatternHistory::CanUndo() const
{
    return Done > 0;
}

bool TPatternHistory::CanRedo() const
{
    return Done < Steps.size();
}

void TPatternHistory::Clear()
{
    Steps.clear();
    Done = 0;
}

std::size_t TPatternHistory::UndoCount() const
{
    return Done;
}

std::size_t TPatternHistory::RedoCount() const
{
    return Steps.size() - Done;
}

const std::deque<TPatternStep>& TPatternHistory::AllSteps() const
{
    return Steps;
}

void TPatternHistory::Assign(std::deque<TPatternStep>&& steps, std::size_t done)
{
    Steps = std::move(steps);
    Done = std::min(done, Steps.size());
}
