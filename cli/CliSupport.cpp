#include "cli/CliSupport.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/Random.h"
#include "common/TextFile.h"
#include "net/NetParams.h"
#include "samples/SensorErrorSettings.h"
#include "scene/HolePart.h"

namespace
{
void PrintLine(std::string_view subject, std::string_view prefix, std::string_view reason)
{
    std::string line = "glem-cli: ";
    if (!subject.empty())
    {
        line.append(subject);
        line.append(": ");
    }
    line.append(prefix);
    // One line whatever the reason holds, so that scripts can read the message as a line.
    for (const char c : reason)
        line.push_back(c == '\n' || c == '\r' ? ' ' : c);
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
    switch (fileResult)
    {
    case FileOk:
        return ExitOk;
    case FileCannotOpen:
        if (reading)
        {
            std::error_code error;
            if (!std::filesystem::exists(path, error))
                return Fail(ExitIoFailure, path, "no such file");
            return Fail(ExitIoFailure, path, "cannot be opened for reading");
        }
        return Fail(ExitIoFailure, path, "cannot be created or written");
    case FileRefused:
        return Fail(ExitBadInput, path, std::string("refused: not ") + KindText(kind) + ", or too large");
    case FilePathTooLong:
        return Fail(ExitBadInput, path, "the path is longer than 259 characters");
    default:
        return Fail(ExitIoFailure, path, "unexpected file error " + std::to_string(fileResult));
    }
}

int CheckOutputPath(const std::string& path)
{
    if (path.empty())
        return Fail(ExitBadInput, "output", "the file name is empty");
    if (!PathFits(path))
        return Fail(ExitBadInput, path, "the path is longer than 259 characters");
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path target(path);
    if (fs::is_directory(target, error))
        return Fail(ExitIoFailure, path, "is a folder, not a file");
    // The new file is renamed over the old one, which would replace a device or a pipe by a plain file.
    if (fs::exists(target, error) && !fs::is_regular_file(target, error))
        return Fail(ExitIoFailure, path, "is not a regular file");
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, error))
        return Fail(ExitIoFailure, path, "the folder " + folder.string() + " does not exist");
    return ExitOk;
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
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(result))
        return false;
    value = result;
    return true;
}

void AppendDecimal(std::string& text, double value, int digits)
{
    char buffer[400];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, digits).ptr;
    text.append(buffer, end);
}

void PrepareCore()
{
    SetRandomState(InitialRandomState);
    // The drawing area of the desktop program's main window, in pixels.
    HolePart.SetAreaWidth(325.0);
    HolePart.SetAreaHeight(257.0);
    SetActivationKind(1);
    SetLearningRate(0.01f);
    SetTolerance(0.0001f);
    SensorErrors.Clear();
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
