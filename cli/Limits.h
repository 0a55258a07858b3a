#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/DecisionMap.h"

// Every limit that a user of glem-cli meets, written once: the checks, the help and the messages take
// their numbers from here.

// The largest hidden layer: its network file (about 160 bytes per hidden neuron) still fits the largest
// file the reader takes, 256 MiB.
constexpr std::uint64_t MaxHidden = 1'000'000;

// A set of this many samples still fits the largest file the pattern reader takes (256 MiB), even with
// the longest lines that the widest spreads give (about 55 bytes).
constexpr std::uint64_t MaxSetSamples = 4'000'000;

// The largest spread: the largest positive entry of the desktop program's settings dialog.
constexpr std::uint64_t MaxSpread = 2'147'483'647;

// StepsLeft is a signed 32-bit count.
constexpr std::uint64_t MaxMinSteps = 2'147'483'647;

// A run of steps is at most this long, and so is the whole simulation: ten million lines of output,
// a few hundred megabytes, is more than any study of a jog needs.
constexpr std::uint64_t MaxSimulateSteps = 10'000'000;

// The decision map's side: at least two points per axis, at most what the core computes.
constexpr std::uint64_t MinMapSide = 2;
constexpr std::uint64_t MaxMapSide = MaxMapSize;
constexpr std::uint32_t DefaultMapSide = 256;

// Limits that keep a mistyped sweep from starting a day of work or an unbounded table.
constexpr std::size_t MaxSweepPoints = 10'000;
// One wait on Windows covers at most 64 processes.
constexpr std::uint64_t MaxJobs = 64;

// A limit as the messages and the help write it: digits alone, "1000000".
inline std::string LimitText(std::uint64_t limit)
{
    return std::to_string(limit);
}
