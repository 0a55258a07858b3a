/*
 * Measures how well a network classifies a pattern file's samples, or names the class of one
 * reading given on the command line. For a whole set, EvaluateFiles loads the network into the
 * shared RecognitionSystem and the samples into the shared LearnPattern, then fills a TConfusion
 * that the three formatters turn into text, JSON or CSV. Both paths call PrepareCore first, set
 * the network parameters if they were given, and only then open the network. Each result is built
 * as one complete string before it is written.
 */
#include <cstdint>
#include <string>

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/Csv.h"
#include "cli/Json.h"
#include "common/NumberText.h"
#include "common/TextFile.h"
#include "common/Types.h"
#include "net/Evaluation.h"
#include "net/NetParams.h"
#include "net/RecognitionNet.h"
#include "net/RecognitionSystem.h"
#include "samples/LearnPattern.h"

namespace
{
// Leaves the network in the shared RecognitionSystem, from which callers fetch it with GetNet.
// They dereference that pointer unchecked, so they must return at once on any status but ExitOk.
int OpenNetwork(const std::string& path)
{
    return ReportFileResult(RecognitionSystem.OpenNet(path), path, FileKind::Network, true);
}

// Six decimals, or "-" where the ratio has no denominator.
void AppendRatio(std::string& text, const TRatio& ratio, const char* undefined)
{
    // An undefined ratio becomes the caller's word and not a number, so that a class without
    // samples cannot be mistaken for one that scored 0.
    if (ratio.Defined)
        AppendFixed(text, ratio.Value);
    else
        text += undefined;
}

// Pads text with blanks to width characters; the caller passes ASCII only.
void AppendPadded(std::string& text, const std::string& field, std::size_t width)
{
    text += field;
    // The test keeps the unsigned subtraction from wrapping to a huge count when the field is
    // wider than the column. Such a field is kept whole and runs into the next one.
    if (field.size() < width)
        text.append(width - field.size(), ' ');
}

// AppendPadded needs the length of its field, which AppendUnsigned cannot give as it only appends
// to a longer text.
std::string Unsigned(std::uint64_t value)
{
    std::string text;
    AppendUnsigned(text, value);
    return text;
}

std::string Ratio6(const TRatio& ratio)
{
    std::string text;
    AppendRatio(text, ratio, "-");
    return text;
}

// Builds the report for people: the totals, one row of figures per class, then the matrix. The
// class name ends each row unpadded, because AppendPadded counts bytes and so lines up ASCII only.
std::string FormatText(const TConfusion& confusion)
{
    std::string text = "samples ";
    // Skipped samples are in this total but not in the matrix: 95 classified and 5 skipped give
    // 100 samples.
    AppendUnsigned(text, confusion.Classified() + confusion.Skipped);
    text += "\nclassified ";
    AppendUnsigned(text, confusion.Classified());
    text += "\nskipped ";
    AppendUnsigned(text, confusion.Skipped);
    text += " (class outside 0 to 4)\naccuracy ";
    AppendRatio(text, Accuracy(confusion), "-");
    text += " (";
    AppendUnsigned(text, confusion.Correct());
    text += " of ";
    AppendUnsigned(text, confusion.Classified());
    text += ")\n\n";

    // The blanks of this heading repeat the widths used in the loop, 7 for the class and 11 for
    // each of the four figures, so the name starts after 51 characters. Change both together.
    text += "class  support    precision  recall     F1         name\n";
    for (int contact = 0; contact < ContactClassCount; ++contact)
    {
        AppendPadded(text, Unsigned(static_cast<std::uint64_t>(contact)), 7);
        AppendPadded(text, Unsigned(confusion.LabelTotal(contact)), 11);
        AppendPadded(text, Ratio6(Precision(confusion, contact)), 11);
        AppendPadded(text, Ratio6(Recall(confusion, contact)), 11);
        AppendPadded(text, Ratio6(F1(confusion, contact)), 11);
        text += ContactClassName(static_cast<ContactClass>(contact));
        text += '\n';
    }

    text += "\nconfusion matrix (rows: label, columns: recognised class)\n";
    // Seven characters, the width that the labels are padded to below.
    text += "label  ";
    for (int contact = 0; contact < ContactClassCount; ++contact)
        AppendPadded(text, Unsigned(static_cast<std::uint64_t>(contact)), 11);
    text += "name\n";
    for (int label = 0; label < ContactClassCount; ++label)
    {
        AppendPadded(text, Unsigned(static_cast<std::uint64_t>(label)), 7);
        for (int contact = 0; contact < ContactClassCount; ++contact)
            AppendPadded(text, Unsigned(confusion.Counts[label][contact]), 11);
        text += ContactClassName(static_cast<ContactClass>(label));
        text += '\n';
    }
    return text;
}

// Builds one object by hand with the same figures as the text report. An undefined ratio is
// written as null, since JSON has no number for it, and names pass through JsonString to be
// quoted.
std::string FormatJson(const TConfusion& confusion)
{
    std::string text = "{\"samples\": ";
    AppendUnsigned(text, confusion.Classified() + confusion.Skipped);
    text += ", \"classified\": ";
    AppendUnsigned(text, confusion.Classified());
    text += ", \"skipped\": ";
    AppendUnsigned(text, confusion.Skipped);
    text += ", \"correct\": ";
    AppendUnsigned(text, confusion.Correct());
    text += ", \"accuracy\": ";
    AppendRatio(text, Accuracy(confusion), "null");
    text += ",\n \"classes\": [";
    for (int contact = 0; contact < ContactClassCount; ++contact)
    {
        // The separator goes before each element and depends on its index, so none follows the
        // last one; JSON forbids a trailing comma.
        text += contact == 0 ? "\n  " : ",\n  ";
        text += "{\"class\": ";
        AppendUnsigned(text, static_cast<std::uint64_t>(contact));
        text += ", \"name\": ";
        text += JsonString(ContactClassName(static_cast<ContactClass>(contact)));
        text += ", \"support\": ";
        AppendUnsigned(text, confusion.LabelTotal(contact));
        text += ", \"precision\": ";
        AppendRatio(text, Precision(confusion, contact), "null");
        text += ", \"recall\": ";
        AppendRatio(text, Recall(confusion, contact), "null");
        text += ", \"f1\": ";
        AppendRatio(text, F1(confusion, contact), "null");
        text += "}";
    }
    // The outer array runs over labels and the inner ones over recognised classes, the same order
    // as Counts[label][contact].
    text += "],\n \"confusion\": [";
    for (int label = 0; label < ContactClassCount; ++label)
    {
        text += label == 0 ? "[" : ", [";
        for (int contact = 0; contact < ContactClassCount; ++contact)
        {
            if (contact != 0)
                text += ", ";
            AppendUnsigned(text, confusion.Counts[label][contact]);
        }
        text += "]";
    }
    text += "]}\n";
    return text;
}
// Rows: labels; columns: the recognised classes, then the row's total.
std::string FormatCsv(const TConfusion& confusion)
{
    // AppendCsvField decides from the end of text whether a row is new, so each row must be closed
    // by EndCsvRow before the next one's first field.
    std::string text;
    for (const char* field : {"label", "class_name"})
        AppendCsvField(text, field);
    // One column per class, recognised_0 onwards, in the order in which the rows below write their
    // counts.
    for (int contact = 0; contact < ContactClassCount; ++contact)
        AppendCsvField(text, "recognised_" + std::to_string(contact));
    AppendCsvField(text, "support");
    EndCsvRow(text);
    for (int label = 0; label < ContactClassCount; ++label)
    {
        AppendCsvField(text, Unsigned(static_cast<std::uint64_t>(label)));
        AppendCsvField(text, ContactClassName(static_cast<ContactClass>(label)));
        for (int contact = 0; contact < ContactClassCount; ++contact)
            AppendCsvField(text, Unsigned(confusion.Counts[label][contact]));
        AppendCsvField(text, Unsigned(confusion.LabelTotal(label)));
        EndCsvRow(text);
    }
    return text;
}
} // namespace

int EvaluateFiles(const std::string& net, const std::string& set, TConfusion& confusion,
                  const TNetParams* params)
{
    PrepareCore();
    if (params != nullptr)
        SetNetParams(*params);
    // A failure here or in the pattern file returns before confusion is assigned, so the caller's
    // object stays as it was.
    if (const int result = OpenNetwork(net); result != ExitOk)
        return result;
    TPatternReadReport report;
    if (const int result =
            ReportFileResult(LearnPattern.LoadFromFile(set, report), set, FileKind::Pattern, true);
        result != ExitOk)
        return result;
    WarnOfLabels(set, report);
    // The forward passes run on the shared network itself, so its neurons' sums and outputs
    // afterwards are those of the last sample classified and no longer those read from the file.
    confusion = ClassifySamples(*RecognitionSystem.GetNet(), LearnPattern.Samples());
    return ExitOk;
}

int RunEvaluate(const TEvaluateOptions& options)
{
    // The CSV asked for on standard output takes the place of the report there.
    const bool csvOnOutput = options.Csv == StandardOutputName;
    // Two documents in one stream could not be read back by a program, so the pair is refused
    // before any file is opened.
    if (csvOnOutput && options.Json)
        return Fail(ExitBadInput, "--csv -",
                    "and --json would both write standard output; give --csv a file");
    if (!options.Csv.empty())
    {
        // Checking the output before the inputs are loaded reports a bad path without first
        // classifying the whole set.
        if (const int result = CheckTableOutput(options.Csv, "evaluate --csv"); result != ExitOk)
            return result;
        // The CSV replaces whatever file stands at its path, so naming the network or the sample
        // set there would destroy that input.
        for (const auto& [input, role] :
             {std::pair{&options.Net, "network file"}, {&options.Set, "sample set"}})
            if (const int result = CheckNotSameFile(options.Csv, *input, role); result != ExitOk)
                return result;
    }
    TNetParams params;
    if (const int result = CheckNetParamOptions(options.Params, params); result != ExitOk)
        return result;
    TConfusion confusion;
    if (const int result = EvaluateFiles(options.Net, options.Set, confusion, &params); result != ExitOk)
        return result;
    // This is only a warning: the report is still written, with its counts at zero, and the exit
    // status stays that of the output.
    if (confusion.Classified() == 0)
        Warn(options.Set, "no sample has a class from 0 to 4; the confusion matrix is empty");
    // The CSV is written before the report, so if it fails nothing is printed as a result. With a
    // file as its target, the report still follows on standard output.
    if (!options.Csv.empty())
        if (const int result = WriteResultFile(options.Csv, FormatCsv(confusion)); result != ExitOk)
            return result;
    if (csvOnOutput)
        return ExitOk;
    if (!WriteOutput(options.Json ? FormatJson(confusion) : FormatText(confusion)))
        return ExitIoFailure;
    return FinishOutput();
}

// Parses the reading, opens the network and prints the recognised class as its number and name on
// one line. The numbers are checked before the network file is read.
int RunClassify(const TClassifyOptions& options)
{
    PrepareCore();
    TNetParams params;
    if (const int result = CheckNetParamOptions(options.Params, params); result != ExitOk)
        return result;
    SetNetParams(params);
    SensorReading reading;
    // Each text is paired with the field it is parsed into. The order must match names below, as
    // one index picks from both.
    const std::pair<const std::string*, float*> values[] = {
        {&options.Fx, &reading.Fx}, {&options.Fz, &reading.Fz}, {&options.My, &reading.My}};
    const char* names[] = {"FX", "FZ", "MY"};
    for (int i = 0; i < 3; ++i)
        if (!ParseFloat(*values[i].first, *values[i].second))
            return Fail(ExitBadInput, std::string(names[i]) + " '" + *values[i].first + "'",
                        "is not a finite decimal number");
    if (const int result = OpenNetwork(options.Net); result != ExitOk)
        return result;
    TRecognitionNet& net = *RecognitionSystem.GetNet();
    // The reading has to be in the network's inputs before Recognize, which takes no argument and
    // works on what they hold.
    net.SetInput(reading);
    const ContactClass contact = net.Recognize();
    std::string text;
    AppendUnsigned(text, static_cast<std::uint64_t>(contact));
    text += ' ';
    text += ContactClassName(contact);
    text += '\n';
    if (!WriteOutput(text))
        return ExitIoFailure;
    return FinishOutput();
}
