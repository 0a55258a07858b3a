#include <cstdint>
#include <string>
#include <vector>

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "common/TextFile.h"
#include "common/Types.h"
#include "scene/Peg.h"

namespace
{
// One run of steps with the same command, or a switch of the control mode (Count 0, IsSwitch).
struct TJogRun
{
    MotionCommand Command = MotionCommand::None;
    std::uint64_t Count = 0;
    bool IsSwitch = false;
    ControlMode Mode = ControlMode::XYMode;
};

// A run of steps is at most this long, and so is the whole simulation: ten million lines of output,
// a few hundred megabytes, is more than any study of a jog needs.
constexpr std::uint64_t MaxSteps = 10'000'000;

bool CommandOfLetter(char letter, MotionCommand& command)
{
    switch (letter)
    {
    case 'U':
        command = MotionCommand::Up;
        return true;
    case 'D':
        command = MotionCommand::Down;
        return true;
    case 'R':
        command = MotionCommand::Right;
        return true;
    case 'L':
        command = MotionCommand::Left;
        return true;
    case 'C':
        command = MotionCommand::ClockWise;
        return true;
    case 'A':
        command = MotionCommand::AntiClockWise;
        return true;
    case 'N':
        command = MotionCommand::None;
        return true;
    default:
        return false;
    }
}

// Reads every token before the first step, so that a bad token gives no output at all.
int ParseTokens(const std::vector<std::string>& tokens, std::vector<TJogRun>& runs)
{
    std::uint64_t total = 0;
    for (const std::string& token : tokens)
    {
        if (token.empty())
            return Fail(ExitBadInput, "TOKEN ''", "empty; a token is a letter and a count, e.g. D400");
        const char letter =
            token[0] >= 'a' && token[0] <= 'z' ? static_cast<char>(token[0] - 'a' + 'A') : token[0];
        TJogRun run;
        if (letter == 'X' || letter == 'G')
        {
            if (token.size() != 1)
                return Fail(ExitBadInput, "TOKEN '" + token + "'", "the mode switches X and G take no count");
            run.IsSwitch = true;
            run.Mode = letter == 'X' ? ControlMode::XYMode : ControlMode::GripperMode;
        }
        else
        {
            if (!CommandOfLetter(letter, run.Command))
                return Fail(ExitBadInput, "TOKEN '" + token + "'",
                            "unknown command letter; use U, D, R, L, C, A or N with a count, or X or G");
            if (!ParseUnsigned(std::string_view(token).substr(1), 0, MaxSteps, run.Count))
                return Fail(ExitBadInput, "TOKEN '" + token + "'",
                            "the count after the letter must be a whole number from 0 to 10000000");
            total += run.Count;
            if (total > MaxSteps)
                return Fail(ExitBadInput, "TOKEN '" + token + "'", "more than 10000000 steps in all");
        }
        runs.push_back(run);
    }
    return ExitOk;
}

void AppendStep(std::string& text, std::uint64_t step, const TPeg& peg, bool names)
{
    AppendUnsigned(text, step);
    text.push_back(' ');
    AppendFixed(text, peg.X);
    text.push_back(' ');
    AppendFixed(text, peg.Y);
    text.push_back(' ');
    AppendFixed(text, peg.Angle);
    text.push_back(' ');
    AppendUnsigned(text, static_cast<unsigned>(peg.State));
    text.push_back(' ');
    AppendUnsigned(text, static_cast<unsigned>(peg.ReportedState));
    if (names)
    {
        // The names hold blanks, so a tab sets each apart from the numbers and from the other.
        text.push_back('\t');
        text.append(ContactStateName(peg.State));
        text.push_back('\t');
        text.append(ContactStateName(peg.ReportedState));
    }
    text.push_back('\n');
}
} // namespace

int RunSimulate(const TSimulateOptions& options)
{
    PrepareCore();
    ControlMode mode = ControlMode::XYMode;
    if (options.Mode == "gripper")
        mode = ControlMode::GripperMode;
    else if (options.Mode != "xy")
        return Fail(ExitBadInput, "--mode '" + options.Mode + "'", "use xy or gripper");

    std::vector<TJogRun> runs;
    if (const int result = ParseTokens(options.Tokens, runs); result != ExitOk)
        return result;

    // The output goes out in blocks; the peg itself is the scene's one peg, fresh in this process.
    constexpr std::size_t BlockSize = 1 << 16;
    std::string block;
    block.reserve(BlockSize + 256);
    std::uint64_t step = 0;
    for (const TJogRun& run : runs)
    {
        if (run.IsSwitch)
        {
            mode = run.Mode;
            continue;
        }
        for (std::uint64_t i = 0; i < run.Count; ++i)
        {
            Peg.Step(mode, run.Command);
            AppendStep(block, ++step, Peg, options.Names);
            if (block.size() >= BlockSize)
            {
                if (!WriteOutput(block))
                    return ExitIoFailure;
                block.clear();
            }
        }
    }
    if (!WriteOutput(block))
        return ExitIoFailure;
    return FinishOutput();
}
