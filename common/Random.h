#pragma once
#include <cstdint>

// The one pseudo-random generator of the process. Its 64-bit state starts at 1 in every run and is
// never seeded, so a run that makes the same calls in the same order repeats the same numbers.

// Next 31-bit draw: s = s * 1486058704437 + 1 (mod 2^64), result bits 32 to 62 of the new s.
std::uint32_t Random31();

// Next 15-bit draw: only the low half changes, lo = lo * 22695477 + 1 (mod 2^32); result bits 16 to 30.
std::uint32_t Random15();

// 0 without drawing when n is 0, otherwise the next 31-bit draw modulo n.
std::uint32_t RandomBelow(std::uint32_t n);

// The generator's state, for tests and for tools that must start every command from the beginning.
std::uint64_t GetRandomState();
void SetRandomState(std::uint64_t state);
constexpr std::uint64_t InitialRandomState = 1;
