/*
 * Draws a set of random samples and writes it as a pattern file or to standard output. RunGenerate
 * checks its options one after another, puts the spreads into the shared SensorErrors and the seed
 * into the random generator, and only then lets the shared LearnPattern generate and save. Options
 * are refused before the first sample is drawn.
 */
#include <cstdint>
#include <string>
#include <string_view>

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/FileErrorText.h"
#include "cli/Limits.h"
#include "common/FileError.h"
#include "common/Random.h"
#include "common/TextFile.h"
#include "common/platform/Interrupt.h"
#include "samples/LearnPattern.h"
#include "samples/SensorErrorSettings.h"

namespace
{
// Reads the spreads of a settings file, and refuses the ones above what --errors accepts: the file's
// reading takes "-5" as 4294967291, which would give readings in the millions.
int LoadSpreads(const std::string& path)
{
    TSettingsReadReport report;
    if (const int result = SensorErrors.LoadFromFile(path, report); result != 0)
        return ReportFileResult(result, path, FileKind::Settings, true);
    // A file read only in part would give spreads that nobody chose.
    if (const std::string stop = DescribeSettingsStop(report); !stop.empty())
        return Fail(ExitBadInput, path, "refused: not all three lines can be read: " + stop);
    // Pairs each loaded spread with its name, so that the message can say which one is too large.
    // The first one over the limit ends the check.
    const struct
    {
        const char* Name;
        std::uint32_t Spread;
    } spreads[] = {
        {"Fx", SensorErrors.FxMistake},
        {"Fz", SensorErrors.FzMistake},
        {"My", SensorErrors.MyMistake},
    };
    for (const auto& spread : spreads)
        if (spread.Spread > MaxSpread)
            return Fail(ExitBadInput, path,
                        std::string("the spread of ") + spread.Name + " is " + std::to_string(spread.Spread) +
                            "%, above " + LimitText(MaxSpread) + "%, the largest that --errors accepts");
    return ExitOk;
}
} // namespace

int RunGenerate(const TGenerateOptions& options)
{
    PrepareCore();
    std::uint64_t count = 0;
    if (!ParseUnsigned(options.Count, 0, MaxSetSamples, count))
        return Fail(ExitBadInput, "N '" + options.Count + "'",
                    "must be a whole number from 0 to " + LimitText(MaxSetSamples));
    // Both options fill the same SensorErrors, so the later one would silently replace the
    // earlier.
    if (!options.Errors.empty() && !options.Config.empty())
        return Fail(ExitBadInput, "--errors", "give either --errors or --config, not both");
    if (!options.Errors.empty())
    {
        std::uint32_t spreads[3] = {};
        if (!ParseSpreads(options.Errors, spreads))
            return Fail(ExitBadInput, "--errors '" + options.Errors + "'",
                        "must be three whole percentages FX,FZ,MY from 0 to " + LimitText(MaxSpread) +
                            ", e.g. 10,5,0");
        SensorErrors.SetMistakes(spreads[0], spreads[1], spreads[2]);
    }
    if (!options.Config.empty())
        if (const int result = LoadSpreads(options.Config); result != ExitOk)
            return result;
    // Without --seed this start value stays, so runs with equal options begin from the same state.
    std::uint64_t seed = InitialRandomState;
    if (!options.Seed.empty() && !ParseUnsigned(options.Seed, 0, UINT64_MAX, seed))
        return Fail(ExitBadInput, "--seed '" + options.Seed + "'",
                    "must be a whole number from 0 to 18446744073709551615");
    // A bad output is reported here, before time is spent on a set that could not be saved.
    if (const int result = CheckOutputFile(options.Output, FileKind::Pattern, "generate"); result != ExitOk)
        return result;
    // Saving would replace the settings file with samples.
    if (const int result = CheckNotSameFile(options.Output, options.Config, "settings file");
        result != ExitOk)
        return result;

    // Ctrl-C ends generation at once; a save under way leaves no temporary file.
    Platform::QuitOnStopRequests();
    // The state must be set before Generate, which draws from it.
    SetRandomState(seed);
    // The cast relies on MaxSetSamples, the limit checked above, fitting in 32 signed bits.
    // Failure is reported as lack of memory, with the details taken from LastFileError.
    if (LearnPattern.Generate(static_cast<std::int32_t>(count), {options.NoContact, false}) != GenerateOk)
        return Fail(ExitOutOfMemory, "N " + options.Count, DescribeFileError(LastFileError()));
    // Standard output gets the whole set as one text built in memory, with no temporary file.
    if (options.Output == StandardOutputName)
        return WriteFileToStandardOutput(LearnPattern.Format());
    return ReportFileResult(LearnPattern.SaveToFile(options.Output), options.Output, FileKind::Pattern,
                            false);
}
