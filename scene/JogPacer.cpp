#include "scene/JogPacer.h"

#include <algorithm>

namespace
{
constexpr std::int64_t NsPerSecond = 1'000'000'000;
// A tick catches up the steps of at most this long a delay.
constexpr std::int64_t MaxCatchUpNs = NsPerSecond / 4;

// The steps due within elapsedNs of the press, the one of the press included. The product stays well
// inside 64 bits for holds of years at the fastest rate.
std::uint64_t DueWithin(std::int64_t elapsedNs, std::uint32_t stepsPerSecond)
{
    return 1 + static_cast<std::uint64_t>(elapsedNs) * stepsPerSecond / NsPerSecond;
}
} // namespace

void TJogPacer::Start(std::int64_t nowNs, std::uint32_t stepsPerSecond)
{
    StartNs = nowNs;
    StepsPerSecond = std::max<std::uint32_t>(1, stepsPerSecond);
    AccountedSteps = 0;
    TakenSteps = 0;
    IsRunning = true;
}

void TJogPacer::Stop()
{
    IsRunning = false;
}

std::uint32_t TJogPacer::TakeDue(std::int64_t nowNs)
{
    if (!IsRunning)
        return 0;
    const std::uint64_t due = DueWithin(std::max<std::int64_t>(0, nowNs - StartNs), StepsPerSecond);
    if (due <= AccountedSteps)
        return 0;
    // Steps beyond the limit count as done without being taken, so that the ticks after this one
    // come at the rate again instead of paying them off.
    const auto taken =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(due - AccountedSteps, MaxCatchUp(StepsPerSecond)));
    AccountedSteps = due;
    TakenSteps += taken;
    return taken;
}

bool TJogPacer::Running() const
{
    return IsRunning;
}

std::uint64_t TJogPacer::Taken() const
{
    return TakenSteps;
}

std::uint32_t TJogPacer::MaxCatchUp(std::uint32_t stepsPerSecond)
{
    return std::max<std::uint32_t>(4,
                                   static_cast<std::uint32_t>(stepsPerSecond * MaxCatchUpNs / NsPerSecond));
}
