#pragma once
#include <QElapsedTimer>
#include <cstddef>
#include <cstdint>

// Paces a long computation on the interface thread. A slice takes pieces of work until its time is
// spent; each piece is sized from the speed of the one before, so that it takes about a quarter of
// the budget whatever the size of the network. Between slices the event loop answers input and runs
// the jog ticks.
class TWorkSlices
{
  public:
    explicit TWorkSlices(int budgetMs);

    void SetBudget(int milliseconds); // 0 or less: one item per slice
    void BeginSlice();                // starts the clock of a slice
    std::size_t PieceSize() const;    // the items of the next piece, at least 1
    // A piece of count items is done: sizes the next one; true while the slice has time for another.
    bool PieceDone(std::size_t count);

  private:
    QElapsedTimer SliceClock; // since BeginSlice
    std::int64_t PieceStartNs = 0;
    std::int64_t BudgetNs; // the slice's time
    std::size_t Piece = 1; // 1; grows while the pieces are quick
};
