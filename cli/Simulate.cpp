/*
 * Turns tokens such as D400 into runs of steps, drives the scene's one peg through them and writes
 * a line of text for each step. RunSimulate first has ParseTokens split and check the whole script
 * into a list of runs, then goes through that list in order. The control mode is state that lasts
 * between runs: it starts from the mode option and changes at a switch token. Lines gather in a
 * block that is written out when it is full and once more at the end.
 */
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/Limits.h"
#include "common/NumberText.h"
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
    // Read only when IsSwitch is set; a run of steps uses the mode in force when RunSimulate
    // reaches it.
    ControlMode Mode = ControlMode::XYMode;
};

// Knows upper-case letters only, so ParseToken folds the case first. On false, command keeps its
// old value.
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

// One token: a command letter with its count (a bare letter counts 1), or a mode switch.
int ParseToken(const std::string& token, TJogRun& run)
{
    // Reading the first character relies on SplitTokens, which gives no empty token. Lower case is
    // shifted to upper: 'd' - 'a' + 'A' is 'D'.
    const char letter =
        token[0] >= 'a' && token[0] <= 'z' ? static_cast<char>(token[0] - 'a' + 'A') : token[0];
    if (letter == 'X' || letter == 'G')
    {
        if (token.size() != 1)
            return Fail(ExitBadInput, "TOKEN '" + token + "'", "the mode switches X and G take no count");
        // Count stays 0 here, so a switch adds nothing to the total that ParseTokens checks.
        run.IsSwitch = true;
        run.Mode = letter == 'X' ? ControlMode::XYMode : ControlMode::GripperMode;
        return ExitOk;
    }
    if (!CommandOfLetter(letter, run.Command))
        return Fail(ExitBadInput, "TOKEN '" + token + "'",
                    "unknown command letter; use U, D, R, L, C, A or N with an optional count, or X or G");
    run.Count = 1;
    // For D400 the part parsed is "400". D0 is accepted too and gives a run without steps or
    // output.
    if (token.size() > 1 && !ParseUnsigned(std::string_view(token).substr(1), 0, MaxSimulateSteps, run.Count))
        return Fail(ExitBadInput, "TOKEN '" + token + "'",
                    "the count after the letter must be a whole number from 0 to " +
                        LimitText(MaxSimulateSteps) + ", or none for 1");
    return ExitOk;
}

// The tokens of every argument: an argument may hold a whole script, its tokens apart by blanks.
std::vector<std::string> SplitTokens(const std::vector<std::string>& args)
{
    std::vector<std::string> tokens;
    for (const std::string& arg : args)
    {
        std::size_t start = 0;
        while ((start = arg.find_first_not_of(" \t\r\n", start)) != std::string::npos)
        {
            // The last token has no blank after it, so the search gives npos and min turns that
            // into the end of the argument. With " D4 U" the first token spans 1 to 3 and the
            // second 4 to 5.
            const std::size_t end = std::min(arg.find_first_of(" \t\r\n", start), arg.size());
            tokens.push_back(arg.substr(start, end - start));
            start = end;
        }
    }
    return tokens;
}

// Reads every token before the first step, so that a bad token gives no output at all.
int ParseTokens(const std::vector<std::string>& args, std::vector<TJogRun>& runs)
{
    const std::vector<std::string> tokens = SplitTokens(args);
    // Reached with no arguments and also when the arguments hold nothing but blanks.
    if (tokens.empty())
        return Fail(ExitBadInput, "TOKEN", "no token given; a token is a letter and a count, e.g. D400");
    std::uint64_t total = 0;
    for (const std::string& token : tokens)
    {
        // A fresh run for each token: ParseToken sets only the fields its token needs and leaves
        // the defaults in the others.
        TJogRun run;
        if (const int result = ParseToken(token, run); result != ExitOk)
            return result;
        total += run.Count;
        // Checked after each addition, so the sum is at most twice the limit before the loop
        // stops: the total so far and the new count are each within it.
        if (total > MaxSimulateSteps)
            return Fail(ExitBadInput, "TOKEN '" + token + "'",
                        "more than " + LimitText(MaxSimulateSteps) + " steps in all");
        runs.push_back(run);
    }
    return ExitOk;
}

// Appends one line: step number, X, Y, angle, then the two contact states as numbers, and their
// names if asked for.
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
    // The block is tested after a line has been added, so it can pass BlockSize by part of a line;
    // the spare room takes that.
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
    // Writes the lines left since the last full block; without this a short script would give no
    // output.
    if (!WriteOutput(block))
        return ExitIoFailure;
    return FinishOutput();
}
