#pragma once
#include <cstddef>

// How much of the sample set's history a front end keeps outside the program: at most MaxSteps steps
// that hold at most MaxSamples samples together, the steps nearest the current set first.
struct THistoryBound
{
    std::size_t MaxSteps = 100;
    std::size_t MaxSamples = std::size_t(1) << 18;
};

// How taking back a kept history ended.
enum HistoryBytesResult : int
{
    HistoryOk = 0,       // the history is the kept one
    HistoryRefused = 1,  // damaged bytes, or steps that cannot apply to the set; nothing changed
    HistoryOtherSet = 2, // the bytes were kept for another set; nothing changed
};
