#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "net/Evaluation.h"

struct TSweepPlan;

// What one point gave: its numbers, or why it failed or was interrupted.
struct TPointResult
{
    bool Done = false;        // false until the worker has ended
    bool Failed = false;      // the point gave no numbers; Reason says why
    bool Interrupted = false; // a stop request ended the point, or came before it started ("not started")
    bool PassLimit = false;   // training stopped at the pass limit rather than finishing
    std::string Reason;       // why the point failed, or how it was interrupted; empty otherwise
    std::uint64_t Passes = 0, Steps = 0;
    double Seconds = 0.0;
    TConfusion Training, Check; // the network's answers on the training and the check set
};

// The sweep's table in its three forms, one row per point of the plan in its order: the text printed
// on standard output, the CSV and the JSON.
std::string FormatTable(const TSweepPlan& plan, const std::vector<TPointResult>& results);
std::string FormatCsv(const TSweepPlan& plan, const std::vector<TPointResult>& results);
std::string FormatJson(const TSweepPlan& plan, const std::vector<TPointResult>& results);

// Whether the point gave numbers.
bool HasNumbers(const TPointResult& result);

// Seconds with two decimals, as the table and the progress line show them.
std::string Seconds(double seconds);
