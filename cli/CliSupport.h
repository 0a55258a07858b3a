#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What the commands share: exit codes, one-line error messages, strict number parsing and the core's
// start-up state.

// The exit status of every command.
enum ExitCode : int
{
    ExitOk = 0,               // done; for train: training finished
    ExitIoFailure = 1,        // a file cannot be opened, created or written
    ExitBadInput = 2,         // a bad argument, an unknown option or a file whose content is refused
    ExitPassLimit = 3,        // train only: the pass limit stopped training first; the network is saved
    ExitDiverged = 4,         // train only: a value became infinite or not a number; the network as it was
                              // before that pass is saved
    ExitOutOfMemory = 5,      // not enough memory for the work asked for; nothing is written
    ExitSomePointsFailed = 6, // sweep only: at least one point failed; its row says why
    ExitInterrupted = 130,    // interrupted: train saves the network, sweep writes the table of what finished
};

// Prints "glem-cli: subject: reason" as one line on standard error and returns code.
int Fail(int code, std::string_view subject, std::string_view reason);
// Prints "glem-cli: subject: warning: reason" the same way; the command goes on.
void Warn(std::string_view subject, std::string_view reason);

// The kinds of file whose failures Report names.
enum class FileKind
{
    Network,
    Pattern,
    Settings,
};

// Turns a FileResult of reading (reading true) or writing a file into a message and an exit status:
// ExitOk for FileOk, ExitIoFailure for FileCannotOpen, ExitBadInput for a refused content or a long path.
int ReportFileResult(int fileResult, const std::string& path, FileKind kind, bool reading);

// The output name that stands for standard output: "-o -" writes the file there.
constexpr const char* StandardOutputName = "-";

// Before any work, for a command that writes a file of kind: standard output ("-"), or a path whose
// extension does not name another kind of file (".pat", ".img", ".cfg") and that CheckOutputPath accepts.
// ExitOk or the exit status after a message.
int CheckOutputFile(const std::string& path, FileKind kind, std::string_view command);

// The same for a command that writes a table, CSV or JSON, that no command reads: standard output, or a
// path that does not end in the extension of one of the program's own files, which the table would
// replace, and that CheckOutputPath accepts. option names the output in the message ("export -o").
int CheckTableOutput(const std::string& path, std::string_view option);

// An output of a command and what the messages call it ("the CSV file").
struct TNamedOutput
{
    std::string Path; // empty for an output not asked for
    const char* Role;
};
// Before any work: refuses two outputs of one command that name the same file, also through a link or
// another spelling ("a.csv", "./a.csv"), or standard output twice. ExitOk or ExitBadInput.
int CheckDistinctOutputs(const std::vector<TNamedOutput>& outputs);

// Writes the bytes of a file to standard output: ExitOk, or ExitIoFailure after a message.
int WriteFileToStandardOutput(std::string_view text);

// Before any work: the output path fits a file name field, its folder exists and it is not a folder,
// device or pipe, so that a long run does not end in a file that cannot be written. ExitOk or the exit
// status after a message.
int CheckOutputPath(const std::string& path);

// Refuses an output path that names the same file as an input that the command still needs, so that a
// slip of the command line does not replace a sample set or a settings file: ExitOk or ExitBadInput.
int CheckNotSameFile(const std::string& output, const std::string& input, std::string_view inputRole);

struct TPatternReadReport;
struct TSettingsReadReport;
// Warns of the samples of a pattern file whose label is no class: the first few one by one with their
// line, number and label, then how many more there are.
void WarnOfLabels(const std::string& path, const TPatternReadReport& report);
// Where and why the reading of a settings file stopped before its end ("line 2: ..."), or "" when it read
// all three lines.
std::string DescribeSettingsStop(const TSettingsReadReport& report);

// Decimal whole numbers without sign, blanks or exponent, from min to max; false for anything else.
bool ParseUnsigned(std::string_view text, std::uint64_t min, std::uint64_t max, std::uint64_t& value);
// "FX,FZ,MY": three whole percentages from 0 to MaxSpread; false for anything else.
bool ParseSpreads(std::string_view text, std::uint32_t spreads[3]);
// A finite decimal number as "%f" reads it, locale-free; the whole text must be the number.
bool ParseFloat(std::string_view text, float& value);

// A number with the given digits after the point, whatever the locale ("98.70" for 98.7 and 2).
void AppendDecimal(std::string& text, double value, int digits);

// The state every command starts from, as the desktop program has it before its first network: the
// generator at its initial state, the part sized to the drawing area, the network library tuned
// (tanh, learning rate 0.01, tolerance 0.0001), no sensor errors.
void PrepareCore();

// Writes text to standard output; false (after a message) when standard output cannot be written.
bool WriteOutput(std::string_view text);
// Flushes standard output: ExitOk, or ExitIoFailure after a message.
int FinishOutput();
