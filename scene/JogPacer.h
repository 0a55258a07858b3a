#pragma once
#include <cstdint>

// Paces a held jog by a monotonic clock: how many steps the hold has earned by a given moment. The
// first step comes with the press, so a click moves the peg once; after it one step falls due every
// 1/rate seconds, however late or early the ticks that ask come. A tick that comes late takes every
// step it owes up to MaxCatchUp(rate); steps owed beyond that are dropped, so that a machine that
// stalled does not jump the peg far once it runs again.
class TJogPacer
{
  public:
    // The press at nowNs: the pacer runs, and its first step is due at once. A rate of 0 is taken as 1.
    void Start(std::int64_t nowNs, std::uint32_t stepsPerSecond);
    // The release: no step is due any more.
    void Stop();
    // The steps due by nowNs that were not taken yet, at most MaxCatchUp; they count as taken. 0 when
    // the pacer is stopped, and for a clock that went back.
    std::uint32_t TakeDue(std::int64_t nowNs);

    bool Running() const;
    std::uint64_t Taken() const; // the steps taken since the last Start

    // The most steps one tick takes: those of a quarter of a second, the longest wait between ticks
    // seen on a machine with twice as many busy threads as processors, and at least 4.
    static std::uint32_t MaxCatchUp(std::uint32_t stepsPerSecond);

  private:
    std::int64_t StartNs = 0;         // the clock at the press
    std::uint32_t StepsPerSecond = 1; // the rate of the hold under way
    std::uint64_t AccountedSteps = 0; // steps taken or dropped since the press
    std::uint64_t TakenSteps = 0;     // steps handed out since the press
    bool IsRunning = false;           // between Start and Stop
};
