// glem-cli: the desktop program's simulation, sample generation and training from the command line,
// with the same files and the same numbers.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "GlemVersion.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "common/platform/ProgramStart.h"

namespace
{
// The command chosen on the command line, set by its subcommand's callback and run after parsing.
using TCommand = std::function<int()>;

// Adds a value option or positional argument read as text, with the label that help shows for its
// value: every value is checked by its command, so CLI11's own "TEXT" would say nothing.
CLI::Option* AddValue(CLI::App* command, const std::string& name, std::string& value,
                      const std::string& description, const std::string& typeLabel)
{
    return command->add_option(name, value, description)->type_name(typeLabel);
}

// Makes the subcommand's callback choose run with its options, which live as long as the callback.
template <typename TOptions>
void Choose(CLI::App* command, TCommand& chosen, std::shared_ptr<TOptions> options,
            int (*run)(const TOptions&))
{
    command->callback([&chosen, options, run] { chosen = [options, run] { return run(*options); }; });
}

void AddSimulate(CLI::App& app, TCommand& chosen)
{
    auto options = std::make_shared<TSimulateOptions>();
    CLI::App* command = app.add_subcommand(
        "simulate", "Jog the peg from its default pose and print one line per step: the step number, X, Y,\n"
                    "Angle, State and ReportedState");
    AddValue(command, "--mode", options->Mode, "Control mode at the start: xy or gripper", "xy|gripper")
        ->default_str("xy");
    command->add_flag("--names", options->Names, "Append the names of the two states, each after a tab");
    command
        ->add_option(
            "TOKEN", options->Tokens,
            "A command letter and a count: U, D, R, L (up, down, right, left), C (clockwise, \"<\"),\n"
            "A (anticlockwise, \">\"), N (no command), e.g. C100 R60 D400; a letter alone counts 1;\n"
            "X and G switch to X-Y or gripper mode for the steps that follow. One argument may hold\n"
            "several tokens apart by blanks, e.g. \"C100 R60\"")
        ->type_name("TOKEN")
        ->required();
    Choose(command, chosen, options, RunSimulate);
}

void AddGenerate(CLI::App& app, TCommand& chosen)
{
    auto options = std::make_shared<TGenerateOptions>();
    CLI::App* command = app.add_subcommand(
        "generate", "Generate a set of N random samples of the classes 1 to 4 and save it");
    AddValue(command, "N", options->Count, "Number of samples, 0 to 4000000", "N")->required();
    AddValue(command, "-o,--output", options->Output, "Pattern file to write (.pat)", "FILE")->required();
    CLI::Option* errors = AddValue(command, "--errors", options->Errors,
                                   "Sensor error spreads FX,FZ,MY in percent (default 0,0,0)", "FX,FZ,MY");
    CLI::Option* config = AddValue(command, "--config", options->Config,
                                   "Settings file (.cfg) to take the spreads from", "FILE");
    errors->excludes(config);
    AddValue(command, "--seed", options->Seed,
             "Start the random generator at this 64-bit state instead of 1, the desktop program's;\n"
             "a set of another seed is drawn apart from the sets of seed 1",
             "STATE");
    command->add_flag("--no-contact", options->NoContact,
                      "Draw the class 0, \"Нет контакта\", too: one of five classes instead of four");
    Choose(command, chosen, options, RunGenerate);
}

void AddNew(CLI::App& app, TCommand& chosen)
{
    auto options = std::make_shared<TNewOptions>();
    CLI::App* command =
        app.add_subcommand("new", "Build a new 3-HIDDEN-6 network with random weights and save it");
    AddValue(command, "HIDDEN", options->Hidden, "Hidden-layer size, 1 to 1000000", "N")->required();
    AddValue(command, "-o,--output", options->Output, "Network file to write (.img)", "FILE")->required();
    Choose(command, chosen, options, RunNew);
}

void AddTrain(CLI::App& app, TCommand& chosen)
{
    auto options = std::make_shared<TTrainOptions>();
    CLI::App* command = app.add_subcommand(
        "train", "Train a network on a sample set pass by pass until training is finished, then save it;\n"
                 "progress on standard error (a live line on a terminal, else one summary line)");
    AddValue(command, "SET", options->Set, "Pattern file to train on (.pat)", "FILE")->required();
    CLI::Option* hidden = AddValue(command, "--hidden", options->Hidden,
                                   "Build a new network of this hidden-layer size first, as 'new' does", "N");
    CLI::Option* net =
        AddValue(command, "--net", options->Net, "Train the network of this file (.img)", "FILE");
    hidden->excludes(net);
    AddValue(command, "-o,--output", options->Output, "Network file to write (.img)", "FILE")->required();
    AddValue(command, "--max-passes", options->MaxPasses, "Stop after this many passes (exit status 3)", "N");
    AddValue(command, "--min-steps", options->MinSteps,
             "Steps to make before the stop test may end training (a new network: 6 x HIDDEN;\n"
             "a network from a file: 0, so it counts as trained)",
             "N");
    Choose(command, chosen, options, RunTrain);
}

void AddEvaluate(CLI::App& app, TCommand& chosen)
{
    auto options = std::make_shared<TEvaluateOptions>();
    CLI::App* command = app.add_subcommand(
        "evaluate", "Classify every sample of a set; print accuracy, precision, recall and F1 per class and\n"
                    "the confusion matrix");
    AddValue(command, "NET", options->Net, "Network file (.img)", "FILE")->required();
    AddValue(command, "SET", options->Set, "Pattern file (.pat)", "FILE")->required();
    command->add_flag("--json", options->Json, "Print JSON");
    AddValue(command, "--csv", options->Csv,
             "Also write the confusion matrix as CSV: label, class_name, one column per recognised\n"
             "class, support; UTF-8, each row ended by CR LF",
             "FILE");
    Choose(command, chosen, options, RunEvaluate);
}

void AddClassify(CLI::App& app, TCommand& chosen)
{
    auto options = std::make_shared<TClassifyOptions>();
    CLI::App* command =
        app.add_subcommand("classify", "Print the class that the network recognises for one reading");
    AddValue(command, "NET", options->Net, "Network file (.img)", "FILE")->required();
    AddValue(command, "FX", options->Fx, "Lateral force, scaled", "NUMBER")->required();
    AddValue(command, "FZ", options->Fz, "Axial force, scaled", "NUMBER")->required();
    AddValue(command, "MY", options->My, "Moment, scaled", "NUMBER")->required();
    Choose(command, chosen, options, RunClassify);
}

void AddInfo(CLI::App& app, TCommand& chosen)
{
    auto options = std::make_shared<TInfoOptions>();
    CLI::App* command = app.add_subcommand(
        "info", "Describe a network (.img), pattern (.pat) or settings (.cfg) file; other names by content");
    AddValue(command, "FILE", options->File, "The file", "FILE")->required();
    Choose(command, chosen, options, RunInfo);
}

void AddExport(CLI::App& app, TCommand& chosen)
{
    auto options = std::make_shared<TExportOptions>();
    CLI::App* command = app.add_subcommand(
        "export", "Write a sample set as CSV for a spreadsheet or a dataframe: the header\n"
                  "label,class_name,fx,fz,my and one row per sample; UTF-8, each row ended by CR LF");
    AddValue(command, "SET", options->Set, "Pattern file (.pat)", "FILE")->required();
    AddValue(command, "-o,--output", options->Output, "CSV file to write", "FILE")->required();
    Choose(command, chosen, options, RunExport);
}

void AddMap(CLI::App& app, TCommand& chosen)
{
    auto options = std::make_shared<TMapOptions>();
    CLI::App* command = app.add_subcommand(
        "map", "Write the network's decision map as CSV: the class at each point of a SIZE x SIZE grid\n"
               "over two components of the reading, the third fixed. The header row holds the column\n"
               "values, each row starts with its value; rows and columns run from the lowest value to the\n"
               "highest, over the range of every reading the sensor gives with the --errors spreads");
    AddValue(command, "NET", options->Net, "Network file (.img)", "FILE")->required();
    AddValue(command, "--x", options->X, "Component along the columns: fx, fz or my", "AXIS")
        ->default_str("fx");
    AddValue(command, "--y", options->Y, "Component along the rows: fx, fz or my", "AXIS")->default_str("fz");
    AddValue(command, "--at", options->At, "The third component's value, e.g. my=0 (default 0)",
             "AXIS=NUMBER");
    AddValue(command, "--size", options->Size, "Columns and rows, 2 to 4096", "N")->default_str("256");
    AddValue(command, "--errors", options->Errors,
             "Sensor error spreads FX,FZ,MY in percent whose readings the axes cover (default 0,0,0)",
             "FX,FZ,MY");
    AddValue(command, "-o,--output", options->Output, "CSV file to write", "FILE")->required();
    Choose(command, chosen, options, RunMap);
}

void AddSweep(CLI::App& app, TCommand& chosen)
{
    auto options = std::make_shared<TSweepOptions>();
    CLI::App* command = app.add_subcommand(
        "sweep",
        "Train one network per point of hidden sizes x error spreads in worker processes and print one\n"
        "table: hidden, spreads, passes, steps, seconds, training and check accuracy, F1 per class on\n"
        "the check set. A point's numbers are those of the commands\n"
        "  generate TRAIN --errors FX,FZ,MY -o train.pat\n"
        "  generate CHECK --errors FX,FZ,MY --seed 2 -o check.pat\n"
        "  train train.pat --hidden HIDDEN [--max-passes P] -o net.img\n"
        "  evaluate net.img train.pat; evaluate net.img check.pat\n"
        "whatever --jobs is; only the seconds vary. A failed point is reported in its row and the\n"
        "others go on (exit status 6)");
    AddValue(command, "--hidden", options->Hidden, "Hidden-layer sizes, 1 to 1000000, e.g. 2,5,10,50,1000",
             "N,N,...")
        ->required();
    AddValue(command, "--errors", options->Errors, "Spreads, one FX,FZ,MY per point, e.g. 0,0,0:10,10,10",
             "FX,FZ,MY:...")
        ->default_str("0,0,0");
    AddValue(command, "--train", options->Train, "Samples of each training set, 1 to 4000000", "N")
        ->required();
    AddValue(command, "--check", options->Check, "Samples of each check set, 0 to 4000000", "N")->required();
    AddValue(command, "--max-passes", options->MaxPasses, "Pass limit of each training (default none)", "N");
    AddValue(command, "--jobs", options->Jobs, "Worker processes at once, 1 to 64 (default: the processors)",
             "N");
    AddValue(command, "--csv", options->Csv, "Also write the table as CSV (UTF-8, rows ended by CR LF)",
             "FILE");
    AddValue(command, "--json", options->Json, "Also write the table as JSON", "FILE");
    AddValue(command, "--keep", options->Keep,
             "Keep every point's sets, network and messages in this folder (default: a temporary\n"
             "folder, removed at the end)",
             "FOLDER");
    Choose(command, chosen, options, RunSweep);
}

// The worker of sweep, one point; not listed in help.
void AddSweepPoint(CLI::App& app, TCommand& chosen)
{
    auto options = std::make_shared<TSweepPointOptions>();
    CLI::App* command = app.add_subcommand("sweep-point", "One point of a sweep")->group("");
    AddValue(command, "--hidden", options->Hidden, "", "N")->required();
    AddValue(command, "--errors", options->Errors, "", "FX,FZ,MY")->required();
    AddValue(command, "--train", options->Train, "", "N")->required();
    AddValue(command, "--check", options->Check, "", "N")->required();
    AddValue(command, "--max-passes", options->MaxPasses, "", "N");
    AddValue(command, "--folder", options->Folder, "", "FOLDER")->required();
    Choose(command, chosen, options, RunSweepPoint);
}

// Every command, in the order that help lists them.
using TAddCommand = void (*)(CLI::App& app, TCommand& chosen);
constexpr TAddCommand Commands[] = {
    AddSimulate, AddGenerate, AddNew, AddTrain, AddEvaluate,   AddClassify,
    AddInfo,     AddExport,   AddMap, AddSweep, AddSweepPoint,
};

// CLI11 reports a misspelt command as a missing one; this names it and lists the commands instead.
int CheckCommandName(const CLI::App& app, const std::string& name)
{
    std::string known;
    for (const CLI::App* command : app.get_subcommands({}))
    {
        if (command->get_name() == name)
            return ExitOk;
        if (command->get_group().empty())
            continue;
        known += known.empty() ? "" : ", ";
        known += command->get_name();
    }
    return Fail(ExitBadInput, "'" + name + "'", "unknown command; use one of " + known);
}

// The number of single-character insertions, deletions and replacements that turn a into b.
std::size_t EditDistance(std::string_view a, std::string_view b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
    {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j)
        {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Whether an argument is a value that starts with a minus sign ("-5", "-.5"), not an option.
bool IsNegativeNumber(std::string_view arg)
{
    return arg.size() >= 2 && arg[0] == '-' && ((arg[1] >= '0' && arg[1] <= '9') || arg[1] == '.');
}

// Names an option that the command does not have, with the nearest one it has, before CLI11 would
// report the mistake as some required option missing.
int CheckOptionNames(const CLI::App& command, const std::vector<std::string>& args)
{
    std::vector<std::string> names;
    for (const CLI::Option* option : command.get_options())
    {
        for (const std::string& name : option->get_lnames())
            names.push_back("--" + name);
        for (const std::string& name : option->get_snames())
            names.push_back("-" + name);
    }
    for (const std::string& arg : args)
    {
        if (arg == "--")
            break; // everything after it is a value
        if (arg.size() < 2 || arg[0] != '-' || IsNegativeNumber(arg))
            continue;
        // "--name=value" and "-ovalue" carry their value.
        const std::string name = arg[1] == '-' ? arg.substr(0, arg.find('=')) : arg.substr(0, 2);
        if (std::find(names.begin(), names.end(), name) != names.end())
        {
            if (arg.size() == name.size() + 1 && arg.back() == '=')
                return Fail(ExitBadInput, name, "the value is empty; give a value or leave the option out");
            continue;
        }
        const auto nearest = std::min_element(names.begin(), names.end(), [&](const auto& x, const auto& y) {
            return EditDistance(name, x) < EditDistance(name, y);
        });
        return Fail(ExitBadInput, name,
                    "unknown option of " + command.get_name() + "; the nearest is " + *nearest);
    }
    return ExitOk;
}

// CLI11 takes "-.5" for an option; the same number written "-0.5" it takes as a value.
std::string WithZeroBeforePoint(const std::string& arg)
{
    return arg.rfind("-.", 0) == 0 ? "-0" + arg.substr(1) : arg;
}

int Parse(CLI::App& app, std::vector<std::string> args)
{
    // CLI11 takes the arguments last first.
    std::reverse(args.begin(), args.end());
    try
    {
        app.parse(std::move(args));
    }
    catch (const CLI::CallForHelp& help)
    {
        return app.exit(help);
    }
    catch (const CLI::CallForAllHelp& help)
    {
        return app.exit(help);
    }
    catch (const CLI::CallForVersion& version)
    {
        return app.exit(version);
    }
    catch (const CLI::ParseError& error)
    {
        return Fail(ExitBadInput, "", std::string(error.what()) + " (see glem-cli --help)");
    }
    return ExitOk;
}

// An empty value would read as an option left out, so it is refused.
int CheckEmptyValues(const CLI::App& app)
{
    for (const CLI::App* command : app.get_subcommands())
        for (const CLI::Option* option : command->get_options())
            for (const std::string& value : option->results())
                if (value.empty())
                    return Fail(ExitBadInput, option->get_name(),
                                "the value is empty; give a value or leave the option out");
    return ExitOk;
}
} // namespace

int main(int argc, char** argv)
{
    CLI::App app(
        "glem-cli: peg-in-hole contact simulation and the contact recognition network of glem.\n"
        "Every command starts the random generator in its initial state, so the same command gives the\n"
        "same output. Exit status: 0 done, 1 a file cannot be read or written, 2 a bad argument or a\n"
        "refused file, 3 train stopped by --max-passes, 4 train diverged (the network as it was before\n"
        "the diverging pass saved), 5 not enough memory, 6 a sweep point failed (its row says why),\n"
        "130 interrupted (train: the network saved after the first Ctrl-C; a second Ctrl-C quits\n"
        "without saving).",
        "glem-cli");
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string("glem-cli ") + GlemVersion, "Print the version and exit");
    TCommand chosen;
    for (const TAddCommand add : Commands)
        add(app, chosen);

    Platform::WriteStandardStreamsAsBytes();
    std::vector<std::string> args = Platform::Utf8Arguments(argc, argv);
    for (std::string& arg : args)
        arg = WithZeroBeforePoint(arg);
    if (!args.empty() && args[0][0] != '-')
    {
        if (const int result = CheckCommandName(app, args[0]); result != ExitOk)
            return result;
        const CLI::App* command = app.get_subcommand(args[0]);
        if (const int result = CheckOptionNames(*command, {args.begin() + 1, args.end()}); result != ExitOk)
            return result;
    }
    if (const int result = Parse(app, args); result != ExitOk || !chosen)
        return result;
    if (const int result = CheckEmptyValues(app); result != ExitOk)
        return result;
    try
    {
        return chosen();
    }
    catch (const std::bad_alloc&)
    {
        // The commands refuse the work that memory cannot hold; this catches what they do not foresee.
        return Fail(ExitOutOfMemory, args[0], "not enough memory");
    }
}
