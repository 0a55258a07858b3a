#include "app/WorkSlices.h"

#include <algorithm>

namespace
{
// A piece never holds more items than this, so that a slice sees the clock often even while the
// network is small and the pieces are quick.
constexpr std::size_t MaxPiece = 4096;
// A piece may grow at most this many times over the last one, so that one quick piece measured by a
// coarse clock does not make the next one far too long.
constexpr std::size_t MaxGrowth = 4;
} // namespace

TWorkSlices::TWorkSlices(int budgetMs)
{
    SetBudget(budgetMs);
    SliceClock.start();
}

void TWorkSlices::SetBudget(int milliseconds)
{
    BudgetNs = static_cast<std::int64_t>(std::max(0, milliseconds)) * 1000000;
    // The pieces grow again from one item to what the new budget holds.
    Piece = 1;
}

void TWorkSlices::BeginSlice()
{
    SliceClock.restart();
    PieceStartNs = 0;
}

std::size_t TWorkSlices::PieceSize() const
{
    return Piece;
}

bool TWorkSlices::PieceDone(std::size_t count)
{
    const std::int64_t now = SliceClock.nsecsElapsed();
    const std::int64_t took = std::max<std::int64_t>(1, now - PieceStartNs);
    PieceStartNs = now;
    if (count > 0)
    {
        // The items that fit a quarter of the budget at the speed just seen.
        const double fit =
            static_cast<double>(count) * static_cast<double>(BudgetNs / 4) / static_cast<double>(took);
        const double most = static_cast<double>(std::min(MaxPiece, count * MaxGrowth));
        Piece = static_cast<std::size_t>(std::clamp(fit, 1.0, most));
    }
    return now < BudgetNs;
}
