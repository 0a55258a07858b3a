/*
 * Checks the options of a sweep and turns them into a plan: the list of points to train and the
 * settings they share. The lists of sizes, spreads and training parameters are parsed first and
 * multiplied into points, then the single values and the output files are checked. The first bad
 * option ends the check with a message and leaves the plan partly filled, so a plan is usable only
 * after ExitOk.
 */
#include "cli/SweepPlan.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/Limits.h"
#include "cli/NetOptions.h"
#include "common/platform/Process.h"

namespace
{
namespace fs = std::filesystem;

// The parts are views into text, so the caller's string must outlive them. Empty parts are kept:
// "2,,5" gives three parts and an empty text gives one, which leaves it to the caller's parser to
// judge them.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (;;)
    {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}
} // namespace

std::string SpreadsText(const std::uint32_t spreads[3], char separator)
{
    return std::to_string(spreads[0]) + separator + std::to_string(spreads[1]) + separator +
           std::to_string(spreads[2]);
}

int CheckSweepOptions(const TSweepOptions& options, TSweepPlan& plan)
{
    std::vector<std::uint32_t> sizes;
    for (const std::string_view part : Split(options.Hidden, ','))
    {
        std::uint64_t value = 0;
        if (!ParseUnsigned(part, 1, MaxHidden, value))
            return Fail(ExitBadInput, "--hidden '" + options.Hidden + "'",
                        "must be hidden-layer sizes from 1 to " + LimitText(MaxHidden) +
                            " separated by commas, e.g. 2,5,10");
        sizes.push_back(static_cast<std::uint32_t>(value));
    }
    std::vector<std::array<std::uint32_t, 3>> spreads;
    // Kept in a named string because the views from Split point into it during the loop. Without
    // the option there is one triple of zeros, so the sweep still has points.
    const std::string errors = options.Errors.empty() ? "0,0,0" : options.Errors;
    for (const std::string_view part : Split(errors, ':'))
    {
        std::array<std::uint32_t, 3> triple{};
        if (!ParseSpreads(part, triple.data()))
            return Fail(ExitBadInput, "--errors '" + options.Errors + "'",
                        "must be spreads FX,FZ,MY of 0 to " + LimitText(MaxSpread) +
                            " percent separated by colons, e.g. 0,0,0:10,10,10");
        spreads.push_back(triple);
    }
    std::vector<TNetParams> grid;
    if (const int result = CheckNetParamLists(options.Params, grid); result != ExitOk)
        return result;
    plan.ShowParams = AnyNetParamGiven(options.Params);
    // The product of the first two lists is tested before the third is multiplied in, which keeps
    // the numbers small. Three sizes, two triples and four parameter sets make 24 points.
    if (sizes.size() * spreads.size() > MaxSweepPoints ||
        sizes.size() * spreads.size() * grid.size() > MaxSweepPoints)
        return Fail(ExitBadInput, "sweep",
                    "more than " + LimitText(MaxSweepPoints) + " points; split the sweep");
    // The parameter set changes fastest and the hidden size slowest; the tables list their rows in
    // this order. Repeated values are not merged: sizes 2,2 give each point twice.
    for (const std::uint32_t hidden : sizes)
        for (const auto& triple : spreads)
            for (const TNetParams& params : grid)
                plan.Points.push_back({hidden, {triple[0], triple[1], triple[2]}, params});

    if (!ParseUnsigned(options.Train, 1, MaxSetSamples, plan.Train))
        return Fail(ExitBadInput, "--train '" + options.Train + "'",
                    "must be a whole number from 1 to " + LimitText(MaxSetSamples));
    if (!ParseUnsigned(options.Check, 0, MaxSetSamples, plan.Check))
        return Fail(ExitBadInput, "--check '" + options.Check + "'",
                    "must be a whole number from 0 to " + LimitText(MaxSetSamples));
    // A limit of 0 is a valid value, so PassLimit is what tells it from no limit at all.
    plan.PassLimit = !options.MaxPasses.empty();
    if (plan.PassLimit && !ParseUnsigned(options.MaxPasses, 0, UINT64_MAX, plan.MaxPasses))
        return Fail(ExitBadInput, "--max-passes '" + options.MaxPasses + "'",
                    "must be a whole number of 0 or more");

    // The default is one worker per processor, capped at MaxJobs; a given --jobs overwrites it.
    plan.Jobs = std::min<std::uint64_t>(Platform::ProcessorCount(), MaxJobs);
    if (!options.Jobs.empty() && !ParseUnsigned(options.Jobs, 1, MaxJobs, plan.Jobs))
        return Fail(ExitBadInput, "--jobs '" + options.Jobs + "'",
                    "must be a whole number from 1 to " + LimitText(MaxJobs));

    for (const auto& [output, option] :
         {std::pair{&options.Csv, "sweep --csv"}, {&options.Json, "sweep --json"}})
        if (!output->empty())
            if (const int result = CheckTableOutput(*output, option); result != ExitOk)
                return result;
    if (const int result =
            CheckDistinctOutputs({{options.Csv, "the CSV file"}, {options.Json, "the JSON file"}});
        result != ExitOk)
        return result;
    // Left until last, so that a rejected option does not leave a new folder behind.
    if (!options.Keep.empty())
    {
        std::error_code error;
        fs::create_directory(options.Keep, error);
        // This test decides, not the result of create_directory: a folder that is already there is
        // fine. Only the last part of the path is created, so its parent must exist.
        if (!fs::is_directory(options.Keep, error))
            return Fail(ExitIoFailure, options.Keep, "cannot be made a folder for the points' files");
        plan.Keep = options.Keep;
    }
    return ExitOk;
}
