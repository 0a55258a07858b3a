/*
 * Converts a pattern file to a CSV table with one row per sample. RunExport checks the output,
 * loads the set into the shared LearnPattern, and hands its samples to FormatSamples, whose
 * finished text goes to the file or to standard output.
 */
#include <cstdint>
#include <string>

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/Csv.h"
#include "common/NumberText.h"
#include "common/TextFile.h"
#include "common/Types.h"
#include "samples/LearnPattern.h"

namespace
{
// The header and one row per sample; the readings with the pattern file's six decimals, a label
// outside 0 to 4 with an empty class name.
std::string FormatSamples(const std::vector<TPatternElem>& samples)
{
    std::string text;
    for (const char* field : {"label", "class_name", "fx", "fz", "my"})
        AppendCsvField(text, field);
    EndCsvRow(text);
    std::string number;
    for (const TPatternElem& sample : samples)
    {
        // The label is written as stored, even outside 0 to 4, so no sample is dropped from the
        // table.
        number = std::to_string(sample.Label);
        AppendCsvField(text, number);
        AppendCsvField(text, ContactClassName(sample.Label));
        for (const float value : {sample.Reading.Fx, sample.Reading.Fz, sample.Reading.My})
        {
            // AppendFixed adds to the end of its text; without clearing, FX would be glued to the
            // label and FZ to both.
            number.clear();
            AppendFixed(number, value);
            AppendCsvField(text, number);
        }
        EndCsvRow(text);
    }
    return text;
}
} // namespace

int RunExport(const TExportOptions& options)
{
    PrepareCore();
    // Writing replaces the target, so the sample set itself is refused as output before anything
    // is loaded.
    if (const int result = CheckNotSameFile(options.Output, options.Set, "sample set"); result != ExitOk)
        return result;
    if (const int result = CheckTableOutput(options.Output, "export"); result != ExitOk)
        return result;
    TPatternReadReport report;
    if (const int result = ReportFileResult(LearnPattern.LoadFromFile(options.Set, report), options.Set,
                                            FileKind::Pattern, true);
        result != ExitOk)
        return result;
    WarnOfLabels(options.Set, report);
    return WriteResultFile(options.Output, FormatSamples(LearnPattern.Samples()));
}
