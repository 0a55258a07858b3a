#include "cli/CliSupport.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/FileError.h"
#include "common/OutputCheck.h"
#include "common/PortableChars.h"
#include "common/PrintableName.h"
#include "common/Random.h"
#include "common/TextFile.h"
#include "net/StartupSettings.h"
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
        const auto code = static_cast<unsigned char>(c);
        if (code >= 0x20 && code != 0x7F)
            line.push_back(c);
        else
            line.append(PrintableName(std::string_view(&c, 1)));
    }
    line.push_back('\n');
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
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code error;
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
    const char* Extension;
    const char* Name;
};
constexpr TKindName KindNames[] = {
    {FileKind::Network, ".img", "a network file"},
    {FileKind::Pattern, ".pat", "a pattern file"},
    {FileKind::Settings, ".cfg", "a settings file"},
};

std::string LowerCase(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}
} // namespace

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

int WriteFileToStandardOutput(const std::string& text)
{
    if (!WriteOutput(text))
        return ExitIoFailure;
    return FinishOutput();
}

int CheckNotSameFile(const std::string& output, const std::string& input, std::string_view inputRole)
{
    std::error_code error;
    if (!input.empty() && std::filesystem::equivalent(output, input, error))
        return Fail(ExitBadInput, output,
                    "is the " + std::string(inputRole) + "; choose another output file");
    return ExitOk;
}

bool ParseUnsigned(std::string_view text, std::uint64_t min, std::uint64_t max, std::uint64_t& value)
{
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return false;
    std::uint64_t result = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
    if (error != std::errc() || end != text.data() + text.size() || result < min || result > max)
        return false;
    value = result;
    return true;
}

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
        if (text.empty() || text.front() == '-')
            return false;
    }
    float result = 0.0f;
    const auto [end, error] = PortableChars::FromChars(text.data(), text.data() + text.size(), result);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(result))
        return false;
    value = result;
    return true;
}

void AppendDecimal(std::string& text, double value, int digits)
{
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
    ClearFileError();
}

bool WriteOutput(std::string_view text)
{
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size())
        return true;
    Fail(ExitIoFailure, "standard output", "cannot be written");
    return false;
}

int FinishOutput()
{
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return Fail(ExitIoFailure, "standard output", "cannot be written");
    return ExitOk;
}
