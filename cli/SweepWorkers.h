#pragma once
#include <string>
#include <vector>

struct TConfusion;
struct TPointResult;
struct TSweepPlan;
struct TTrainSummary;

// The worker processes of a sweep: the program itself, started with the hidden command sweep-point
// for one point, its files in a folder of its own and its numbers in one line of standard output.

// A new private folder in the system's temporary folder, or "" after a message.
std::string MakeWorkFolder();

// Runs every point of plan with program, each in its own folder below base, at most plan.Jobs at once,
// in the order of the list, and fills results; a point that cannot start is marked failed and the
// others go on.
void RunPoints(const TSweepPlan& plan, const std::string& program, const std::string& base,
               std::vector<TPointResult>& results);

// The worker's line of results: how training ended, its summary and the two confusions.
std::string PointResultLine(bool finished, const TTrainSummary& summary, const TConfusion& training,
                            const TConfusion& checking);
