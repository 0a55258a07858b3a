/*
 * Prints a short plain-text description of one network, pattern or settings file. RunInfo settles
 * the kind first, from the path's extension or, when that is none of the three it knows, by
 * reading the file and trying its content. The matching Describe function then loads the file from
 * its path into a local object, builds the whole text in one string and writes it at the end, so a
 * file that fails to load gives an error and no partial description.
 */
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/FileErrorText.h"
#include "common/FileError.h"
#include "common/NumberText.h"
#include "common/TextFile.h"
#include "common/TextScanner.h"
#include "common/Types.h"
#include "net/RecognitionNet.h"
#include "samples/LearnPattern.h"
#include "samples/SensorErrorSettings.h"

namespace
{
// Only the path's characters (b) are lowered, and only A to Z, so extension must be given in lower
// case: "NET.IMG" matches ".img", but asking for ".IMG" would never match.
bool HasExtension(const std::string& path, std::string_view extension)
{
    // Without this test the subtraction below would step before the start of a path shorter than
    // the extension.
    if (path.size() < extension.size())
        return false;
    return std::equal(extension.begin(), extension.end(),
                      path.end() - static_cast<std::ptrdiff_t>(extension.size()),
                      [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b); });
}

// The kind of a file without a known extension, from its first characters and whether it parses.
FileKind KindOfContent(std::string_view text, bool& known)
{
    known = true;
    TTextScanner scanner(text);
    scanner.SkipSpace();
    // The opening characters alone decide for settings, so a file damaged further on still goes to
    // DescribeSettings, whose loader reports on the rest.
    if (scanner.Literal("+Fx"))
        return FileKind::Settings;
    // The parsed network, like the samples below, serves only as a test and is dropped; the
    // Describe function loads the file again.
    TRecognitionNet net;
    if (net.Parse(text) == FileOk)
        return FileKind::Network;
    std::vector<TPatternElem> samples;
    if (TLearnPattern::Parse(text, samples) == FileOk)
        return FileKind::Pattern;
    // The kind returned with known false means nothing; RunInfo tests known before it uses the
    // kind.
    known = false;
    return FileKind::Pattern;
}

int DescribeNetwork(const std::string& path)
{
    TRecognitionNet net;
    if (const int result = ReportFileResult(net.Load(path), path, FileKind::Network, true); result != ExitOk)
        return result;
    // Connect reports success as 0. A failure does not end the command: the layers are still
    // listed and only the recogniser line changes.
    const bool connected = net.Connect() == 0;
    std::string text = "kind network\nlayers ";
    AppendUnsigned(text, net.LayerCount);
    text += "\nneurons";
    std::uint64_t weights = 0;
    for (std::uint32_t i = 0; i < net.LayerCount; ++i)
    {
        const LayerBP* layer = net.GetLayer(i);
        text += ' ';
        AppendUnsigned(text, layer != nullptr ? layer->NeuronCount : 0);
        // The product is formed in 64 bits, so large layers do not overflow it; 8 neurons with 3
        // inputs add 24.
        if (layer != nullptr)
            weights += std::uint64_t(layer->NeuronCount) * layer->InputCount;
    }
    text += "\nweights ";
    AppendUnsigned(text, weights);
    text += "\nrecogniser ";
    text += connected && net.IsUsable() ? "usable" : "not usable (needs 3 inputs and at least 6 outputs)";
    text += '\n';
    if (!WriteOutput(text))
        return ExitIoFailure;
    return FinishOutput();
}

int DescribePattern(const std::string& path)
{
    TLearnPattern pattern;
    TPatternReadReport report;
    if (const int result =
            ReportFileResult(pattern.LoadFromFile(path, report), path, FileKind::Pattern, true);
        result != ExitOk)
        return result;
    WarnOfLabels(path, report);
    std::uint64_t counts[ContactClassCount] = {};
    std::uint64_t others = 0;
    for (const TPatternElem& sample : pattern.Samples())
    {
        // The label indexes counts, so it must pass this test first.
        if (IsContactClass(sample.Label))
            ++counts[sample.Label];
        else
            ++others;
    }
    std::string text = "kind pattern\nsamples ";
    AppendUnsigned(text, pattern.Count());
    for (int contact = 0; contact < ContactClassCount; ++contact)
    {
        text += "\nclass ";
        AppendUnsigned(text, static_cast<std::uint64_t>(contact));
        text += ' ';
        AppendUnsigned(text, counts[contact]);
        text += ' ';
        text += ContactClassName(static_cast<ContactClass>(contact));
    }
    text += "\nother ";
    AppendUnsigned(text, others);
    text += '\n';
    if (!WriteOutput(text))
        return ExitIoFailure;
    return FinishOutput();
}

int DescribeSettings(const std::string& path)
{
    SensorErrorSettings settings;
    TSettingsReadReport report;
    if (const int result =
            ReportFileResult(settings.LoadFromFile(path, report), path, FileKind::Settings, true);
        result != ExitOk)
        return result;
    // Only a warning: the load has already succeeded, so the values are printed all the same.
    if (const std::string stop = DescribeSettingsStop(report); !stop.empty())
        Warn(path, stop);
    std::string text = "kind settings\nfx ";
    AppendUnsigned(text, settings.FxMistake);
    text += "\nfz ";
    AppendUnsigned(text, settings.FzMistake);
    text += "\nmy ";
    AppendUnsigned(text, settings.MyMistake);
    text += '\n';
    if (!WriteOutput(text))
        return ExitIoFailure;
    return FinishOutput();
}
} // namespace

int RunInfo(const TInfoOptions& options)
{
    PrepareCore();
    const std::string& path = options.File;
    FileKind kind = FileKind::Pattern;
    // A known extension wins without a look at the content: a pattern named x.img is loaded as a
    // network.
    if (HasExtension(path, ".img"))
        kind = FileKind::Network;
    else if (HasExtension(path, ".pat"))
        kind = FileKind::Pattern;
    else if (HasExtension(path, ".cfg"))
        kind = FileKind::Settings;
    else
    {
        std::string text;
        // Only a refusal is worded here, by DescribeFileError when a problem was recorded, else by
        // the fixed text. Other failures go through ReportFileResult, under the pattern kind as
        // none is known yet.
        if (const int result = ReadTextFile(path, text); result == FileRefused)
            return Fail(ExitBadInput, path,
                        LastFileError().Problem != FileProblem::None
                            ? DescribeFileError(LastFileError())
                            : "not a regular file, or larger than 256 MiB");
        else if (result != FileOk)
            return ReportFileResult(result, path, FileKind::Pattern, true);
        bool known = false;
        kind = KindOfContent(text, known);
        if (!known)
            return Fail(ExitBadInput, path, "neither a network, a pattern nor a settings file");
    }
    switch (kind)
    {
    case FileKind::Network:
        return DescribeNetwork(path);
    case FileKind::Settings:
        return DescribeSettings(path);
    case FileKind::Pattern:
        break;
    }
    return DescribePattern(path);
}
