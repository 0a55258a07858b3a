/*
 * Writes the results of a sweep as a text table, as CSV or as JSON, with one row or object per
 * point in the order of the plan. The three formatters pair results[i] with plan.Points[i], so
 * results must hold an entry for each point. HasNumbers decides whether a point shows its figures
 * or only its status and reason. A ratio that is not defined appears as a dash in the text table,
 * an empty field in the CSV and null in the JSON.
 */
#include "cli/SweepTable.h"

#include "cli/CliSupport.h"
#include "cli/Csv.h"
#include "cli/Json.h"
#include "cli/NetOptions.h"
#include "cli/SweepPlan.h"
#include "common/NumberText.h"
#include "common/TextFile.h"
#include "common/Types.h"

// Shared by the three formats, so a time reads the same in each of them.
std::string Seconds(double seconds)
{
    std::string text;
    AppendDecimal(text, seconds, 2);
    return text;
}

namespace
{
// For the text table only: a ratio of 0.975 is shown as 97.5 on the percent scale, while the CSV
// and the JSON keep the fraction.
std::string Percent(const TRatio& ratio)
{
    if (!ratio.Defined)
        return "-";
    std::string text;
    AppendDecimal(text, 100.0 * ratio.Value, 2);
    return text;
}

// The caller picks the text for an undefined ratio, since an empty field suits the CSV but would
// break the JSON.
std::string Fraction(const TRatio& ratio, const char* undefined)
{
    if (!ratio.Defined)
        return undefined;
    std::string text;
    AppendFixed(text, ratio.Value);
    return text;
}

// The order of the tests matters: a failed point reads "failed" even if it was also interrupted,
// and the pass limit counts only when neither is set.
std::string Status(const TPointResult& result)
{
    return result.Failed        ? "failed"
           : result.Interrupted ? "interrupted"
           : result.PassLimit   ? "pass limit"
                                : "finished";
}

// Pads to width, but leaves one blank after a field that fills or exceeds it, so that neighbours
// do not run together. "10" in a width of 8 gets 6 blanks; a field of 8 characters gets 1 and
// moves the rest of its row one place right.
void AppendColumn(std::string& text, const std::string& field, std::size_t width)
{
    text += field;
    text.append(field.size() < width ? width - field.size() : 1, ' ');
}

// The parameters' columns, shown when the sweep was given one of their options: a sweep without them
// writes its table as it always has.
struct TParamColumn
{
    const char* Title; // of the text table
    const char* Field; // of the CSV and the JSON
    std::size_t Width; // of the text table
};
// The formatters match these entries to the values of ParamFields by index, so both lists must
// have the same length and order. The activation must stay first, because FormatJson treats field
// 0 as text and the others as numbers.
constexpr TParamColumn ParamColumns[] = {{"activation", "activation", 12},
                                         {"rate", "learning_rate", 10},
                                         {"momentum", "momentum", 10},
                                         {"gain", "gain", 7},
                                         {"tolerance", "tolerance", 11}};

// One value for each entry of ParamColumns, in the same order.
std::vector<std::string> ParamFields(const TNetParams& params)
{
    return {std::string(ActivationName(params.ActivationKind)), ParamText(params.LearningRate),
            ParamText(params.Momentum), ParamText(params.SigmoidGain), ParamText(params.Tolerance)};
}
} // namespace

// A point stopped by the pass limit still counts as having numbers. RunSweep uses the same test to
// choose its warnings.
bool HasNumbers(const TPointResult& result)
{
    return !result.Failed && !result.Interrupted;
}

std::string FormatTable(const TSweepPlan& plan, const std::vector<TPointResult>& results)
{
    // The blanks in these headings set the columns: 8 characters for the size and 16 for the
    // spreads, the widths the rows use below.
    std::string text = "hidden  spreads         ";
    if (plan.ShowParams)
        for (const TParamColumn& column : ParamColumns)
            AppendColumn(text, column.Title, column.Width);
    // The headings here are 10, 12, 10, 9 and 9 characters wide with their blanks; a change to one
    // needs the same change in its AppendColumn call in the loop.
    text += "passes    steps       seconds   train %  check %  ";
    for (int contact = 0; contact < ContactClassCount; ++contact)
        AppendColumn(text, "F1 " + std::to_string(contact), 8);
    text += "status\n";
    for (std::size_t i = 0; i < plan.Points.size(); ++i)
    {
        const TSweepPoint& point = plan.Points[i];
        const TPointResult& result = results[i];
        AppendColumn(text, std::to_string(point.Hidden), 8);
        AppendColumn(text, SpreadsText(point.Spreads, ','), 16);
        if (plan.ShowParams)
        {
            const std::vector<std::string> fields = ParamFields(point.Params);
            for (std::size_t c = 0; c < fields.size(); ++c)
                AppendColumn(text, fields[c], ParamColumns[c].Width);
        }
        // Without numbers the status stands where the passes would be, followed by the reason if
        // there is one, and the row ends there.
        if (!HasNumbers(result))
        {
            text += Status(result) + (result.Reason.empty() ? "" : ": " + result.Reason) + "\n";
            continue;
        }
        AppendColumn(text, std::to_string(result.Passes), 10);
        AppendColumn(text, std::to_string(result.Steps), 12);
        AppendColumn(text, Seconds(result.Seconds), 10);
        AppendColumn(text, Percent(Accuracy(result.Training)), 9);
        AppendColumn(text, Percent(Accuracy(result.Check)), 9);
        for (int contact = 0; contact < ContactClassCount; ++contact)
        {
            // F1 comes from the check set only; the training set has just its accuracy in the
            // table.
            const TRatio f1 = F1(result.Check, contact);
            std::string field = "-";
            if (f1.Defined)
            {
                field.clear();
                AppendDecimal(field, f1.Value, 4);
            }
            AppendColumn(text, field, 8);
        }
        text += Status(result) + "\n";
    }
    // The legend names the classes by number, so that the headings F1 0, F1 1 and so on can be
    // read.
    text += "\nAccuracy: the share of each set recognised, in percent; F1 per class on the check set (";
    for (int contact = 0; contact < ContactClassCount; ++contact)
    {
        text += contact == 0 ? "" : ", ";
        text += std::to_string(contact) + " " + ContactClassName(static_cast<ContactClass>(contact));
    }
    text += "), - where a class has no sample and is never recognised.\n";
    return text;
}

std::string FormatCsv(const TSweepPlan& plan, const std::vector<TPointResult>& results)
{
    std::string text;
    // The header and the rows are built by separate code and must add the same fields in the same
    // order, the parameter columns included.
    for (const char* field : {"hidden", "fx_spread", "fz_spread", "my_spread"})
        AppendCsvField(text, field);
    if (plan.ShowParams)
        for (const TParamColumn& column : ParamColumns)
            AppendCsvField(text, column.Field);
    // Five F1 columns are named by hand, while the rows loop up to ContactClassCount; the two
    // agree only as long as that count is 5.
    for (const char* field : {"passes", "steps", "seconds", "train_accuracy", "check_accuracy", "f1_0",
                              "f1_1", "f1_2", "f1_3", "f1_4", "status", "reason"})
        AppendCsvField(text, field);
    EndCsvRow(text);
    for (std::size_t i = 0; i < plan.Points.size(); ++i)
    {
        const TSweepPoint& point = plan.Points[i];
        const TPointResult& result = results[i];
        AppendCsvField(text, std::to_string(point.Hidden));
        // Each spread has its own column here, unlike the text table, which joins the three into
        // one field.
        for (const std::uint32_t spread : point.Spreads)
            AppendCsvField(text, std::to_string(spread));
        if (plan.ShowParams)
            for (const std::string& field : ParamFields(point.Params))
                AppendCsvField(text, field);
        // A point without numbers still writes empty fields for its figures, so that status and
        // reason stay in their columns.
        const bool numbers = HasNumbers(result);
        AppendCsvField(text, numbers ? std::to_string(result.Passes) : "");
        AppendCsvField(text, numbers ? std::to_string(result.Steps) : "");
        AppendCsvField(text, numbers ? Seconds(result.Seconds) : "");
        AppendCsvField(text, numbers ? Fraction(Accuracy(result.Training), "") : "");
        AppendCsvField(text, numbers ? Fraction(Accuracy(result.Check), "") : "");
        for (int contact = 0; contact < ContactClassCount; ++contact)
            AppendCsvField(text, numbers ? Fraction(F1(result.Check, contact), "") : "");
        AppendCsvField(text, Status(result));
        AppendCsvField(text, result.Reason);
        EndCsvRow(text);
    }
    return text;
}

std::string FormatJson(const TSweepPlan& plan, const std::vector<TPointResult>& results)
{
    // With no pass limit max_passes is null, because 0 would read as a real limit.
    std::string text = "{\"train\": " + std::to_string(plan.Train) +
                       ", \"check\": " + std::to_string(plan.Check) +
                       ", \"max_passes\": " + (plan.PassLimit ? std::to_string(plan.MaxPasses) : "null") +
                       ",\n \"points\": [";
    for (std::size_t i = 0; i < plan.Points.size(); ++i)
    {
        const TSweepPoint& point = plan.Points[i];
        const TPointResult& result = results[i];
        // The comma goes before each point but the first, so none is left after the last one,
        // which JSON does not allow.
        text += i == 0 ? "\n  " : ",\n  ";
        // The comma separator makes the text a list of JSON numbers: spreads 10, 5 and 0 become
        // [10,5,0].
        text += "{\"hidden\": " + std::to_string(point.Hidden) + ", \"spreads\": [" +
                SpreadsText(point.Spreads, ',') + "]";
        if (plan.ShowParams)
        {
            const std::vector<std::string> fields = ParamFields(point.Params);
            // The activation is a name and needs quotes; the loop starts at 1 and writes the other
            // fields bare, so their text must be valid as JSON numbers.
            text += ", \"activation\": " + JsonString(fields[0]);
            for (std::size_t c = 1; c < fields.size(); ++c)
                text += std::string(", \"") + ParamColumns[c].Field + "\": " + fields[c];
        }
        text += ", \"status\": " + JsonString(Status(result));
        // Such a point has a reason in place of the figures, and its object is closed here. A
        // reader should look at the status before asking for passes or accuracies.
        if (!HasNumbers(result))
        {
            text += ", \"reason\": " + JsonString(result.Reason) + "}";
            continue;
        }
        text += ", \"passes\": " + std::to_string(result.Passes) +
                ", \"steps\": " + std::to_string(result.Steps) + ", \"seconds\": " + Seconds(result.Seconds) +
                ", \"train_accuracy\": " + Fraction(Accuracy(result.Training), "null") +
                ", \"check_accuracy\": " + Fraction(Accuracy(result.Check), "null") + ", \"f1\": [";
        // The position in the array is the class number, so an undefined F1 must still take its
        // place as null.
        for (int contact = 0; contact < ContactClassCount; ++contact)
            text += (contact == 0 ? "" : ", ") + Fraction(F1(result.Check, contact), "null");
        text += "]}";
    }
    text += "]}\n";
    return text;
}
