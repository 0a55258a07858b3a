/*
 * Turns what goes wrong in a command into one line on standard error and an exit status, checks
 * output paths before work starts, and parses numbers strictly. Messages go through Fail or Warn
 * to PrintLine, and the checks return Fail's code, so that a command can hand a non-zero result
 * straight on as its exit status. The two extension checks share one table and end in
 * CheckOutputPath. The parsers report failure by false alone and leave the message to the caller.
 * PrepareCore resets program-wide state, so it has to come before a command applies settings of
 * its own.
 */
#include "cli/CliSupport.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "cli/FileErrorText.h"
#include "cli/Limits.h"
#include "common/FileError.h"
#include "common/OutputCheck.h"
#include "common/PortableChars.h"
#include "common/PrintableName.h"
#include "common/Random.h"
#include "common/TextFile.h"
#include "net/StartupSettings.h"
#include "samples/LearnPattern.h"
#include "samples/SensorErrorSettings.h"

namespace
{
void PrintLine(std::string_view subject, std::string_view prefix, std::string_view reason)
{
    std::string line = "glem-cli: ";
    if (!subject.empty())
    {
        line.append(PrintableName(subject));
        line.append(": ");
    }
    line.append(prefix);
    // One line whatever the reason holds, so that scripts can read the message as a line; control
    // characters, of a name within the reason for instance, are shown escaped.
    for (const char c : reason)
    {
        // A plain char may be signed, and a UTF-8 byte such as 0xD0 would then compare as negative
        // and be escaped; as unsigned it is 208 and passes through unchanged.
        const auto code = static_cast<unsigned char>(c);
        if (code >= 0x20 && code != 0x7F)
            line.push_back(c);
        else
            line.append(PrintableName(std::string_view(&c, 1)));
    }
    line.push_back('\n');
    // The whole line goes out in one call, not part by part, as standard error is commonly
    // unbuffered.
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}
} // namespace

int Fail(int code, std::string_view subject, std::string_view reason)
{
    PrintLine(subject, "", reason);
    return code;
}

void Warn(std::string_view subject, std::string_view reason)
{
    PrintLine(subject, "warning: ", reason);
}

namespace
{
const char* KindName(FileKind kind)
{
    switch (kind)
    {
    case FileKind::Network:
        return "a network file";
    case FileKind::Pattern:
        return "a pattern file";
    case FileKind::Settings:
        return "a settings file";
    }
    return "";
}

// The longer wording, for a refusal without a detail: for a network it states the sizes needed,
// since the file itself was readable. The return after the switch serves a value outside the
// enumeration.
const char* KindText(FileKind kind)
{
    switch (kind)
    {
    case FileKind::Network:
        return "a network file that the recogniser can use (3 inputs, at least 6 outputs)";
    case FileKind::Pattern:
        return "a pattern file";
    case FileKind::Settings:
        return "a settings file";
    }
    return "";
}
} // namespace

// The order of the tests decides the status: lack of memory comes before the other failures,
// whatever fileResult says, so that it is not reported as a refused or unwritable file. The detail
// comes from the record of the last file error, so call this before another file operation can
// change it. reading affects the wording of the last message alone.
int ReportFileResult(int fileResult, const std::string& path, FileKind kind, bool reading)
{
    if (fileResult == FileOk)
        return ExitOk;
    const TFileError& error = LastFileError();
    const bool known = error.Problem != FileProblem::None;
    if (error.Problem == FileProblem::OutOfMemory)
        return Fail(ExitOutOfMemory, path, DescribeFileError(error));
    if (fileResult == FileRefused)
        // A file read whole but unfit has no detail: a network that the recogniser cannot use.
        return Fail(ExitBadInput, path,
                    known ? "refused: not " + std::string(KindName(kind)) + ": " + DescribeFileError(error)
                          : "refused: not " + std::string(KindText(kind)));
    if (fileResult == FilePathTooLong)
        return Fail(ExitBadInput, path,
                    "the path is longer than " + std::to_string(MaxPathLength) + " characters");
    if (known)
        return Fail(ExitIoFailure, path, DescribeFileError(error));
    return Fail(ExitIoFailure, path,
                reading ? "cannot be opened for reading" : "cannot be created or written");
}

int CheckOutputPath(const std::string& path)
{
    if (path.empty())
        return Fail(ExitBadInput, "output", "the file name is empty");
    namespace fs = std::filesystem;
    const fs::path target(path);
    // A bare name such as "net.img" has no parent path; the folder to look for is then the current
    // one.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code error;
    // symlink_status does not follow a link at the end of the path, and a failure other than
    // absence gives another type, so this test catches just a missing folder and leaves the rest
    // to CheckOutput.
    if (fs::symlink_status(folder, error).type() == fs::file_type::not_found)
        return Fail(ExitIoFailure, path, "the folder " + folder.string() + " does not exist");
    switch (CheckOutput(path))
    {
    case FileOk:
        return ExitOk;
    case FilePathTooLong:
        return Fail(ExitBadInput, path,
                    "the path is longer than " + std::to_string(MaxPathLength) + " characters");
    default:
        return Fail(ExitIoFailure, path, DescribeFileError(LastFileError()));
    }
}

namespace
{
// The extension of each kind of file, and what it is called.
struct TKindName
{
    FileKind Kind;
    // With the dot and in lower case, the form in which LowerCase leaves the extension compared
    // with it.
    const char* Extension;
    const char* Name;
};
constexpr TKindName KindNames[] = {
    {FileKind::Network, ".img", "a network file"},
    {FileKind::Pattern, ".pat", "a pattern file"},
    {FileKind::Settings, ".cfg", "a settings file"},
};

// Changes A to Z alone, whatever the locale, so that "NET.IMG" matches ".img" while the bytes of a
// UTF-8 name stay as they are.
std::string LowerCase(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}
} // namespace

// Finds two rows of KindNames: wanted by the kind to be written, named by the extension given. For
// a network, "set.PAT" gives the rows .img and .pat and is refused; "set.txt" or "set" leaves
// named null and goes on to CheckOutputPath. A new FileKind needs a row, since the message
// dereferences wanted.
int CheckOutputFile(const std::string& path, FileKind kind, std::string_view command)
{
    if (path == StandardOutputName)
        return ExitOk;
    const std::string extension = LowerCase(std::filesystem::path(path).extension().string());
    const TKindName* wanted = nullptr;
    const TKindName* named = nullptr;
    for (const TKindName& k : KindNames)
    {
        if (k.Kind == kind)
            wanted = &k;
        if (k.Extension == extension)
            named = &k;
    }
    // A file of one kind under the name of another would be refused by the commands that read the
    // other kind, and would replace such a file: a sample set by a network, for instance.
    if (named != nullptr && named != wanted)
        return Fail(ExitBadInput, path,
                    std::string("the name ends in ") + named->Extension + ", which names " + named->Name +
                        ", but " + std::string(command) + " writes " + wanted->Name +
                        "; choose a name ending in " + wanted->Extension +
                        " or without one of these extensions");
    return CheckOutputPath(path);
}

// Refuses all three extensions, as a table is none of these kinds. The message spells the
// extensions out, so a new row in KindNames needs a change there too.
int CheckTableOutput(const std::string& path, std::string_view option)
{
    if (path == StandardOutputName)
        return ExitOk;
    const std::string extension = LowerCase(std::filesystem::path(path).extension().string());
    for (const TKindName& k : KindNames)
        // The table would replace a file of the program's own, which other commands read.
        if (k.Extension == extension)
            return Fail(
                ExitBadInput, path,
                std::string("the name ends in ") + k.Extension + ", which names " + k.Name + ", but " +
                    std::string(option) +
                    " writes a table; choose a name without one of the extensions .pat, .img and .cfg");
    return CheckOutputPath(path);
}

namespace
{
// The file that path names, in one spelling: links and "." and ".." resolved as far as the path exists.
std::filesystem::path OneSpelling(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    if (error)
        return fs::path(path).lexically_normal();
    // A link to a file that does not exist yet names that file: the canonical form stops at what exists.
    for (int hop = 0; hop < 40 && fs::is_symlink(fs::symlink_status(absolute, error)); ++hop)
    {
        // The limit of 40 hops ends a circle of links, which would otherwise be followed for ever.
        const fs::path target = fs::read_symlink(absolute, error);
        if (error)
            break;
        absolute = target.is_absolute() ? target : absolute.parent_path() / target;
    }
    // Resolves the part of the path that exists and tidies the rest as text, so that a file yet to
    // be created gets a comparable form. If that fails, as for a circle of links, the tidied text
    // has to do.
    const fs::path resolved = fs::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal() : resolved;
}

bool SameOutput(const std::string& a, const std::string& b)
{
    // "-" equals nothing but "-" and must not reach the file tests, which would take it for an
    // ordinary file name.
    if (a == StandardOutputName || b == StandardOutputName)
        return a == b;
    std::error_code error;
    // Finds hard links, which a comparison of paths cannot show, but needs both files to exist;
    // otherwise it yields false and the spellings decide.
    if (std::filesystem::equivalent(a, b, error))
        return true;
    return OneSpelling(a) == OneSpelling(b);
}
} // namespace

// Compares each pair once and blames the later output, naming the Role of the earlier one: with
// "t.csv" for outputs 0 and 1, the refusal comes at i = 1, j = 0. The number of pairs grows with
// the square of the list, which suits the few outputs of a command.
int CheckDistinctOutputs(const std::vector<TNamedOutput>& outputs)
{
    for (std::size_t i = 0; i < outputs.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (!outputs[i].Path.empty() && !outputs[j].Path.empty() &&
                SameOutput(outputs[i].Path, outputs[j].Path))
                return Fail(ExitBadInput, outputs[i].Path,
                            std::string("is ") + outputs[j].Role + " as well; choose another file");
    return ExitOk;
}

int WriteFileToStandardOutput(std::string_view text)
{
    // WriteOutput has printed its message already, so just the status is left to return.
    if (!WriteOutput(text))
        return ExitIoFailure;
    return FinishOutput();
}

// An output that does not exist yet makes equivalent return false and is accepted, as there is
// nothing to replace. An empty input stands for one that was not given.
int CheckNotSameFile(const std::string& output, const std::string& input, std::string_view inputRole)
{
    std::error_code error;
    if (!input.empty() && output != StandardOutputName && std::filesystem::equivalent(output, input, error))
        return Fail(ExitBadInput, output,
                    "is the " + std::string(inputRole) + "; choose another output file");
    return ExitOk;
}

void WarnOfLabels(const std::string& path, const TPatternReadReport& report)
{
    // A few lines show what is wrong; a file of thousands of them would bury the output.
    constexpr std::size_t ShownNotes = 3;
    std::size_t shown = 0;
    for (const TLabelNote& note : report.Notes)
    {
        if (shown == ShownNotes)
            break;
        ++shown;
        // The low 8 bits of the label, read as signed: 260 becomes 4 and counts as class 4, 300
        // becomes 44, and 200 becomes -56 although it fits 8 bits.
        const int kept = static_cast<std::int8_t>(static_cast<std::uint8_t>(note.Given));
        std::string text = "line " + std::to_string(note.Line) + ": sample " + std::to_string(note.Sample) +
                           " has the class " + std::to_string(note.Given);
        // Up to 255 the value read is mentioned when it differs from the label, as for 200; a
        // label 7 is read as 7 and is just called outside 0 to 4.
        if (note.Given > 0xFF)
            text += ", which does not fit 8 bits; it is read as " + std::to_string(kept) +
                    (kept >= 0 && kept <= 4 ? " and counted as that class" : ", outside 0 to 4");
        else
            text += ", outside 0 to 4" + (kept != static_cast<int>(note.Given)
                                              ? "; it is read as " + std::to_string(kept)
                                              : std::string());
        Warn(path, text);
    }
    // With 10 odd labels and three shown, the line tells of 7 more samples; with 4 it says "1 more
    // sample has". Without notes, shown is 0 and the line covers all odd labels.
    if (report.OddLabels > shown)
        Warn(path, std::to_string(report.OddLabels - shown) + " more sample" +
                       (report.OddLabels - shown == 1 ? " has" : "s have") +
                       " a class that does not fit 8 bits or lies outside 0 to 4");
}

std::string DescribeSettingsStop(const TSettingsReadReport& report)
{
    static const char* const names[] = {"Fx", "Fz", "My"};
    if (report.Stop == SettingsStop::None || report.Setting < 0 || report.Setting > 2)
        return {};
    const std::string name = names[report.Setting];
    const std::string pattern = "\"+" + name + " Mistake\"";
    std::string rest;
    // After a fraction the setting itself keeps its whole part, so the list starts at the next
    // one. A stop at setting 1 gives "Fz and My" for OutOfRange but "My" for Fraction.
    for (int i = report.Stop == SettingsStop::Fraction ? report.Setting + 1 : report.Setting; i < 3; ++i)
        rest += std::string(rest.empty() ? "" : i == 2 ? " and " : ", ") + names[i];
    // Each name has two characters, so a size above 2 means several names and selects the plural.
    // A fraction at setting 2 leaves rest empty, and nothing is added.
    const std::string notRead = rest.empty()
                                    ? std::string()
                                    : "; the spread" + std::string(rest.size() > 2 ? "s of " : " of ") +
                                          rest + (rest.size() > 2 ? " are" : " is") + " not read and stay" +
                                          (rest.size() > 2 ? "" : "s") + " 0";
    std::string text = "line " + std::to_string(report.Line) + ": ";
    switch (report.Stop)
    {
    case SettingsStop::None:
        return {};
    case SettingsStop::ByteOrderMark:
        text += "the text starts with a byte-order mark, which no settings file carries";
        break;
    case SettingsStop::LeadingSpace:
        text += "white space stands before " + pattern + ", which must start the file";
        break;
    case SettingsStop::WrongName:
        text += "the line does not start with " + pattern +
                " (the three lines are +Fx, +Fz and +My Mistake, in this order)";
        break;
    case SettingsStop::NoNumber:
        text += "no whole number follows " + pattern;
        break;
    case SettingsStop::OutOfRange:
        text += "the spread of " + name + " is out of range, above 4294967295";
        break;
    case SettingsStop::Fraction:
        text += "the spread of " + name + " is not a whole number; only its whole part is read";
        break;
    case SettingsStop::Missing:
        text += "the file ends before " + pattern;
        break;
    }
    return text + notRead;
}

bool ParseUnsigned(std::string_view text, std::uint64_t min, std::uint64_t max, std::uint64_t& value)
{
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return false;
    std::uint64_t result = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
    // "12x" ends before the text does, and a number beyond 64 bits sets error. value is written
    // after all tests, so that a caller's default survives a failure.
    if (error != std::errc() || end != text.data() + text.size() || result < min || result > max)
        return false;
    value = result;
    return true;
}

// "1,2" is refused at i = 1 for want of a comma, "1,2,3,4" at i = 2 for one too many. The spreads
// are stored as they are read, so after false the array may hold part of the input and must not be
// used.
bool ParseSpreads(std::string_view text, std::uint32_t spreads[3])
{
    for (int i = 0; i < 3; ++i)
    {
        const std::size_t comma = text.find(',');
        const bool last = i == 2;
        if (last != (comma == std::string_view::npos))
            return false;
        std::uint64_t value = 0;
        if (!ParseUnsigned(text.substr(0, comma), 0, MaxSpread, value))
            return false;
        spreads[i] = static_cast<std::uint32_t>(value);
        if (!last)
            text.remove_prefix(comma + 1);
    }
    return true;
}

bool ParseFloat(std::string_view text, float& value)
{
    if (text.empty())
        return false;
    // from_chars takes no leading "+"; "%f" does.
    if (text.front() == '+')
    {
        text.remove_prefix(1);
        // Without this test "+-1" would lose its plus and be read as -1. A lone "+" is refused
        // here too.
        if (text.empty() || text.front() == '-')
            return false;
    }
    float result = 0.0f;
    const auto [end, error] = PortableChars::FromChars(text.data(), text.data() + text.size(), result);
    // from_chars reads "inf" and "nan" as numbers, so isfinite has to refuse them.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(result))
        return false;
    value = result;
    return true;
}

void AppendDecimal(std::string& text, double value, int digits)
{
    // The largest double has 309 digits before the point; with a sign and the point, that leaves
    // room for 89 digits after it.
    char buffer[400];
    text.append(buffer, PortableChars::ToCharsFixed(buffer, buffer + sizeof buffer, value, digits));
}

void PrepareCore()
{
    SetRandomState(InitialRandomState);
    // The desktop program's settings, so that both programs compute the same numbers.
    const TStartupSettings settings = DefaultStartupSettings();
    ApplySceneArea(settings);
    ApplyNetParams(settings);
    SensorErrors.Clear();
    // Drops an earlier error, so that ReportFileResult does not attach a stale detail to a later
    // failure.
    ClearFileError();
}

bool WriteOutput(std::string_view text)
{
    // Success means that stdio took the bytes, which may still lie in its buffer; FinishOutput
    // finds out whether they got through. Empty text counts as written, since 0 equals 0.
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size())
        return true;
    Fail(ExitIoFailure, "standard output", "cannot be written");
    return false;
}

int FinishOutput()
{
    // ferror adds the failure of an earlier write, whose flag stays set even if this flush
    // succeeds.
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return Fail(ExitIoFailure, "standard output", "cannot be written");
    return ExitOk;
}
