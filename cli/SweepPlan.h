#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "net/NetParams.h"

struct TSweepOptions;

// What a sweep is asked to do, once every option has been checked.

struct TSweepPoint
{
    std::uint32_t Hidden = 0;      // the hidden-layer size
    std::uint32_t Spreads[3] = {}; // the sensor's spreads Fx, Fz, My in percent
    TNetParams Params{};           // the training parameters
};

struct TSweepPlan
{
    std::vector<TSweepPoint> Points; // every hidden size with every triple of spreads and every parameter set
    bool ShowParams = false;         // a parameter option was given: the table has the parameters' columns
    std::uint64_t Train = 0;         // samples of each training set
    std::uint64_t Check = 0;         // samples of each check set
    bool PassLimit = false;          // --max-passes given
    std::uint64_t MaxPasses = 0;     // the pass limit of each training
    std::uint64_t Jobs = 1;          // workers at once
    std::string Keep;                // the folder that keeps the points' files, or empty
};

// Checks every option before the first worker starts and fills plan: ExitOk, or the exit status after
// a message.
int CheckSweepOptions(const TSweepOptions& options, TSweepPlan& plan);

// "10,5,0" with the given separator between the three spreads.
std::string SpreadsText(const std::uint32_t spreads[3], char separator);
