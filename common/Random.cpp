/*
 * Both kinds of draw advance one shared state, so mixing them or changing their order changes the
 * numbers that follow.
 */
#include "common/Random.h"

namespace
{
// The multiplier of the 31-bit draw, 0x15A00004E35: high half 0x15A, low half 0x4E35.
constexpr std::uint64_t Multiplier31 = 1486058704437ULL;
constexpr std::uint32_t Multiplier15 = 22695477U;

std::uint64_t State = InitialRandomState;
} // namespace

std::uint32_t Random31()
{
    // Unsigned overflow gives the modulo 2^64; from state 1 the first draw is 0x15A, or 346.
    State = State * Multiplier31 + 1;
    return static_cast<std::uint32_t>(State >> 32) & 0x7FFFFFFFU;
}

std::uint32_t Random15()
{
    std::uint32_t low = static_cast<std::uint32_t>(State) * Multiplier15 + 1;
    State = (State & 0xFFFFFFFF00000000ULL) | low;
    return (low >> 16) & 0x7FFFU;
}

std::uint32_t RandomBelow(std::uint32_t n)
{
    if (n == 0)
        return 0;
    return Random31() % n;
}

std::uint64_t GetRandomState()
{
    return State;
}

void SetRandomState(std::uint64_t state)
{
    State = state;
}
